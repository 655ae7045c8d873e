/*
 * Turns the authored state and transition names into index links that can be followed without name
 * lookups. OnLoaded clears the resolved flag, runs EnsureResolved and logs the problems it
 * gathered; otherwise EnsureResolved works once and then returns early. A bad entry becomes a
 * problem text rather than a failure, and a bad transition gets no link.
 */
#include "platform/anim/animator_controller.hpp"

#include "platform/scene/log.hpp"

namespace ls {

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < States.size(); ++i)
        if (States[i].Name == name) return int(i);
    return -1;
}

void AnimatorController::OnLoaded() {
    m_resolved = false;
    EnsureResolved();
    for (const std::string& problem : m_problems)
        Log::Error(Str("AnimatorController '", GetName(), "': ", problem));
}

void AnimatorController::EnsureResolved() const {
    if (m_resolved) return;
    m_resolved = true;
    m_links.clear();
    m_problems.clear();

    for (size_t i = 0; i < States.size(); ++i) {
        // FindState returns the first match, so with states idle, run, idle index 2 finds 0 and
        // only the later one is reported.
        if (States[i].Name.empty() || States[i].Name == AnyState)
            m_problems.push_back(Str("state ", i, " needs a name other than \"", AnyState, "\""));
        else if (FindState(States[i].Name) != int(i))
            m_problems.push_back(Str("state \"", States[i].Name, "\" is named twice"));
    }
    // The first state stays the default when Default is empty or names no state.
    m_default = States.empty() ? -1 : 0;
    if (!Default.empty()) {
        if (int found = FindState(Default); found >= 0)
            m_default = found;
        else
            m_problems.push_back(Str("Default names no state: \"", Default, "\""));
    }

    for (size_t i = 0; i < Transitions.size(); ++i) {
        const AnimatorTransition& t = Transitions[i];
        bool fromAny = t.From == AnyState;
        int from = fromAny ? -1 : FindState(t.From);
        int to = FindState(t.To);
        if (!fromAny && from < 0) {
            m_problems.push_back(Str("transition ", i, ": From names no state: \"", t.From, "\""));
            continue;
        }
        if (to < 0) {
            m_problems.push_back(Str("transition ", i, ": To names no state: \"", t.To, "\""));
            continue;
        }
        if (t.Trigger.empty() && t.Bool.empty()) {
            // A timed transition: needs a state with a length to wait for.
            if (fromAny || States[size_t(from)].Length <= 0) {
                m_problems.push_back(Str("transition ", i, " has no trigger or bool and \"", t.From,
                                         "\" has no Length, so it never happens"));
                continue;
            }
        }
        // Source points into Transitions, so changing that vector can leave links dangling until
        // OnLoaded runs again.
        m_links.push_back({from, to, &t});
    }
}

} // namespace ls
