#include "app/autoplay.hpp"

#include "platform/scene/time.hpp"
#include "platform/ui/ui.hpp"

namespace lsapp {

namespace {
// Taps come no faster than a quick player's, so every screen gets to show itself.
constexpr double kThinkTime = 0.4;
} // namespace

Autoplay::Autoplay() : m_player(lstools::MakePolicy("best", 1)) {}

bool Autoplay::Tap(ls::World& world, const char* element) {
    auto centre = world.GetSystem<ls::UiInput>()->ElementCenter(element, &world);
    if (!centre) return false;
    m_hand.Press(world, *centre);
    m_releaseTap = true;
    return true;
}

void Autoplay::Act(ls::World& world) {
    if (!world.GetSystem<ls::UiInput>()) return;
    if (m_releaseTap) {
        m_hand.Release(world);
        m_releaseTap = false;
        return;
    }
    const double now = world.Time().UnscaledNow;
    if (now < m_nextAction) return;
    // The panels after a level: go on to the next one, or play this one again.
    if (Tap(world, "nextlevelbutton")) {
        ++m_won;
        m_nextAction = now + kThinkTime;
        return;
    }
    if (Tap(world, "restartbutton")) {
        ++m_lost;
        m_nextAction = now + kThinkTime;
        return;
    }
    m_player->Act(world, m_hand);
}

} // namespace lsapp
