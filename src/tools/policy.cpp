/*
 * Turns a policy's wish to hold or let go into pointer presses on the UI. Policy::Act picks the
 * stage on each call: finish a tap, wait for and tap the start button, or hand over to the
 * policy's own Play while the bus is undecided. Presses and releases go through a Hand, which
 * tracks whether the pointer is down and logs each touch.
 */
#include "tools/policy.hpp"

#include "core/level.hpp"
#include "platform/scene/time.hpp"
#include "platform/ui/ui.hpp"
#include "runner/input_controller.hpp"
#include "tools/policies.hpp"
#include "traffic/bus_controller.hpp"

namespace lstools {

namespace {
constexpr int kPointer = 0;
// A person reads the welcome screen a moment before tapping start.
constexpr double kStartThinkTime = 0.5;
} // namespace

void Hand::Press(ls::World& world, glm::vec2 at) {
    // Ending the old press first keeps the log alternating between press and release.
    if (m_down) Release(world);
    world.GetSystem<ls::UiInput>()->Press(kPointer, at.x, at.y);
    m_touches.push_back({Touch::Kind::Press, world.Time().UnscaledNow, at});
    m_down = true;
}

// Does nothing when the pointer is up, so a policy may let go on every frame without adding to the
// log.
void Hand::Release(ls::World& world) {
    if (!m_down) return;
    world.GetSystem<ls::UiInput>()->Release(kPointer);
    m_touches.push_back({Touch::Kind::Release, world.Time().UnscaledNow, glm::vec2(0.0f)});
    m_down = false;
}

void Policy::Act(ls::World& world, Hand& hand) {
    auto* ui = world.GetSystem<ls::UiInput>();
    if (!ui) return;
    Look(world);
    // A tap spans two calls: pressed in one and let go in the next, so the world can step while
    // the button is down.
    if (m_tapDown) {
        hand.Release(world);
        m_tapDown = false;
        return;
    }
    const double now = world.Time().UnscaledNow;
    InputController* input = InputController::Instance.Get();
    const bool started = input && input->IsGameStarted();
    if (!started) {
        if (hand.IsDown()) hand.Release(world);
        auto centre = ui->ElementCenter("startbutton", &world);
        if (!centre) {
            m_startSeen = -1;
            return;
        }
        if (m_startSeen < 0) m_startSeen = now;
        // Seen first at 2.0, the button is tapped on the first frame at 2.5 or later; if it
        // vanishes meanwhile, the wait starts over.
        if (now - m_startSeen + 1e-9 < kStartThinkTime) return;
        hand.Press(world, *centre);
        m_tapDown = true;
        m_startSeen = -1;
        Reset();
        return;
    }
    BusController* bus = BusController::Instance.Get();
    if (!bus || bus->IsDecided()) {
        if (hand.IsDown()) hand.Release(world);
        return;
    }
    Play(world, hand);
}

void PressTouchField(ls::World& world, Hand& hand) {
    if (hand.IsDown()) return;
    auto* ui = world.GetSystem<ls::UiInput>();
    ls::GameObject* field = ui ? ui->FindElement("touchfield", &world) : nullptr;
    if (!field) return;
    const glm::ivec2 size = ui->WindowSize();
    // Where a thumb rests, below the middle, clear of the HUD's buttons.
    for (float fy : {0.62f, 0.75f, 0.5f, 0.85f, 0.35f}) {
        const glm::vec2 p(float(size.x) * 0.5f, float(size.y) * fy);
        // The first height where the field itself would take the press wins: in a window 1000
        // pixels high, 620 is tried first, then 750. If none fits, the hand stays up.
        if (ui->HandlerAt(p, &world) == field) {
            hand.Press(world, p);
            return;
        }
    }
}

void Policy::HoldField(ls::World& world, Hand& hand) {
    PressTouchField(world, hand);
}

void Policy::LetGo(ls::World& world, Hand& hand) {
    hand.Release(world);
}

// ---- the simple policies ------------------------------------------------------------------------

namespace {

class IdlePolicy final : public Policy {
    void Play(ls::World&, Hand&) override {}
};

class HoldPolicy final : public Policy {
    void Play(ls::World& world, Hand& hand) override { HoldField(world, hand); }
};

// splitmix64: small, fast and the same on every platform, unlike the standard distributions.
class SplitMix {
public:
    explicit SplitMix(uint64_t seed) : m_state(seed) {}
    // The seed alone fixes the sequence. Range keeps the top 53 bits, as many as a double holds
    // exactly.
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [a, b).
    double Range(double a, double b) { return a + (b - a) * double(Next() >> 11) * 0x1.0p-53; }

private:
    uint64_t m_state;
};

class RandomPolicy final : public Policy {
public:
    explicit RandomPolicy(uint64_t seed) : m_random(seed ^ 0x5EEDBA1A4CEull) {}

private:
    // m_until is the time of the next change, negative until one is drawn. At 3.0 a draw of 0.4
    // means no action before 3.4; pressing then and drawing 1.2 holds until 4.6.
    void Play(ls::World& world, Hand& hand) override {
        const double now = world.Time().UnscaledNow;
        if (m_until < 0) {
            m_until = now + m_random.Range(0.0, 0.6); // a first moment of hesitation
            return;
        }
        if (now < m_until) return;
        if (hand.IsDown()) {
            LetGo(world, hand);
            m_until = now + m_random.Range(0.1, 1.5);
        } else {
            HoldField(world, hand);
            m_until = now + m_random.Range(0.2, 2.5);
        }
    }
    void Reset() override { m_until = -1; }

    SplitMix m_random;
    double m_until = -1;
};

} // namespace

const std::vector<std::string>& PolicyNames() {
    static const std::vector<std::string> names{"idle", "hold", "random", "careful", "best"};
    return names;
}

// Only random uses the seed and only best the rehearsal. A name added to PolicyNames needs a
// branch here too, or it gives null.
std::unique_ptr<Policy> MakePolicy(std::string_view name, uint64_t seed,
                                   const Rehearsal* rehearsal) {
    if (name == "idle") return std::make_unique<IdlePolicy>();
    if (name == "hold") return std::make_unique<HoldPolicy>();
    if (name == "random") return std::make_unique<RandomPolicy>(seed);
    if (name == "careful") return MakeCarefulPolicy();
    if (name == "best") return MakeBestPolicy(rehearsal);
    return nullptr;
}

} // namespace lstools
