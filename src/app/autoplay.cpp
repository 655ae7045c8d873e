#include "app/autoplay.hpp"

#include "app/game_probe.hpp"
#include "platform/ui/ui.hpp"

namespace lsapp {

namespace {
// Taps come no faster than a quick player's, so every screen gets to show itself.
constexpr double kThinkTime = 0.4;
constexpr int kPointer = 0;
} // namespace

bool Autoplay::Tap(ls::World& world, const char* element) {
    auto* ui = world.GetSystem<ls::UiInput>();
    auto centre = ui->ElementCenter(element, &world);
    if (!centre) return false;
    if (m_holding) ui->Release(kPointer);
    m_holding = false;
    ui->Press(kPointer, centre->x, centre->y);
    m_releaseTap = true;
    return true;
}

void Autoplay::Act(ls::World& world) {
    auto* ui = world.GetSystem<ls::UiInput>();
    if (!ui) return;
    if (m_releaseTap) {
        ui->Release(kPointer);
        m_releaseTap = false;
        return;
    }
    const double now = world.Time().UnscaledNow;
    if (now < m_nextAction) return;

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
    if (Tap(world, "startbutton")) {
        m_nextAction = now + kThinkTime;
        return;
    }
    // Running: hold the touch field where nothing else would take the press.
    if (!m_holding && LevelOutcome() == "none") {
        ls::GameObject* field = ui->FindElement("touchfield", &world);
        if (!field) return;
        glm::ivec2 size = ui->WindowSize();
        for (float fy : {0.62f, 0.75f, 0.5f, 0.85f, 0.35f}) {
            glm::vec2 p(float(size.x) * 0.5f, float(size.y) * fy);
            if (ui->HandlerAt(p, &world) == field) {
                ui->Press(kPointer, p.x, p.y);
                m_holding = true;
                break;
            }
        }
    } else if (m_holding && LevelOutcome() != "none") {
        ui->Release(kPointer);
        m_holding = false;
        m_nextAction = now + kThinkTime;
    }
}

} // namespace lsapp
