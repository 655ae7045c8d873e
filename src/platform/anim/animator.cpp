#include "platform/anim/animator.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"

namespace ls {

namespace {

Animator::Recorder& TheRecorder() {
    static Animator::Recorder recorder;
    return recorder;
}

// Enough for any sensible chain of bool and timed transitions; stops a loop of them.
constexpr int kMaxChain = 16;

} // namespace

void Animator::SetRecorder(Recorder recorder) {
    TheRecorder() = std::move(recorder);
}

void Animator::Record(std::string_view kind, std::string_view name, bool value) const {
    if (const Recorder& r = TheRecorder()) r(*this, kind, name, value);
}

// ---- parameters -------------------------------------------------------------------------------

void Animator::SetTrigger(std::string_view name) {
    Record("trigger", name, true);
    const AnimatorController* c = Sync();
    if (!c) return;
    // Any-state transitions first, then the current state's, each in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        int from = pass == 0 ? -1 : m_state;
        for (const AnimatorController::Link& link : c->Links()) {
            const AnimatorTransition& t = *link.Source;
            if (link.From != from || t.Trigger != name) continue;
            if (!t.Bool.empty() && GetBool(t.Bool) != t.When) continue;
            Enter(link.To); // into the current state too: the trigger restarts it
            Settle();
            return;
        }
    }
    // Leads nowhere from here: dropped, so it cannot fire a transition later by surprise.
}

void Animator::ResetTrigger(std::string_view name) {
    Record("resettrigger", name, false);
}

void Animator::SetBool(std::string_view name, bool value) {
    Record("bool", name, value);
    bool found = false;
    for (auto& [key, v] : m_bools)
        if (key == name) {
            v = value;
            found = true;
            break;
        }
    if (!found) m_bools.emplace_back(std::string(name), value);
    if (Sync()) Settle();
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& [key, v] : m_bools)
        if (key == name) return v;
    return false;
}

// ---- state ------------------------------------------------------------------------------------

// The getters may be the first to see a controller given in code; Sync only settles our own
// state, so casting away const here is safe for a component (never a const object).
std::string_view Animator::CurrentState() const {
    const AnimatorController* c = const_cast<Animator*>(this)->Sync();
    if (!c || m_state < 0) return {};
    return c->States[size_t(m_state)].Name;
}

float Animator::NormalizedTime() const {
    const AnimatorController* c = const_cast<Animator*>(this)->Sync();
    if (!c || m_state < 0) return 0;
    float length = c->States[size_t(m_state)].Length;
    return length > 0 ? m_stateTime / length : 0;
}

void Animator::Restart() {
    const AnimatorController* c = Sync();
    Enter(c ? c->DefaultState() : -1);
    if (c) Settle();
}

const AnimatorController* Animator::Sync() {
    const AnimatorController* c = Controller.Get();
    if (!c) {
        m_controllerHandle = {};
        m_state = -1;
        return nullptr;
    }
    if (c->Handle() != m_controllerHandle) {
        m_controllerHandle = c->Handle();
        c->EnsureResolved();
        Enter(c->DefaultState());
        Settle();
    }
    return c;
}

void Animator::Enter(int state) {
    m_state = state;
    m_stateTime = 0;
}

void Animator::Settle() {
    const AnimatorController* c = Controller.Get();
    if (!c || m_state < 0) return;
    for (int chain = 0; chain < kMaxChain; ++chain) {
        int next = -1;
        for (int pass = 0; pass < 2 && next < 0; ++pass) {
            int from = pass == 0 ? -1 : m_state;
            for (const AnimatorController::Link& link : c->Links()) {
                if (link.From != from || link.To == m_state) continue;
                const AnimatorTransition& t = *link.Source;
                if (!t.Trigger.empty()) continue; // only SetTrigger takes these
                bool holds = t.Bool.empty() ? m_stateTime >= c->States[size_t(m_state)].Length
                                            : GetBool(t.Bool) == t.When;
                if (holds) {
                    next = link.To;
                    break;
                }
            }
        }
        if (next < 0) return;
        Enter(next);
    }
}

void Animator::Awake() {
    Sync();
}

void Animator::Update() {
    Sync();
    m_stateTime += GetWorld().Time().DeltaTime;
    Settle();
}

} // namespace ls
