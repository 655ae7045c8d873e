#pragma once
// AnimatorController: an asset naming a figure's animation states and the transitions between
// them (content type "AnimatorController").
//
//   {"type": "AnimatorController", "name": "Runner", "fields": {
//      "Default": "idle",
//      "States": [{"Name": "idle"}, {"Name": "run"}, {"Name": "stumble", "Length": 0.8}],
//      "Transitions": [
//        {"From": "Any", "Trigger": "run", "To": "run"},
//        {"From": "idle", "Bool": "run", "When": true, "To": "run"},
//        {"From": "stumble", "To": "run"}]}}
//
// A transition leads From a state (or from "Any" state) To another when its condition holds:
//   Trigger set      the trigger fires (a trigger and a bool may be combined: both must hold)
//   Bool / When      the bool parameter equals When
//   neither          the From state has played its Length (seconds; states of Length 0 never end)
// Any-state transitions are tried first, then the current state's, each in authored order.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/asset.hpp"

namespace ls {

struct AnimatorState {
    std::string Name;
    float Length = 0; // seconds one play takes; 0: plays on until a transition leaves it
    static void Reflect(FieldTable<AnimatorState>& t) {
        t.Field("Name", &AnimatorState::Name).Field("Length", &AnimatorState::Length);
    }
};

struct AnimatorTransition {
    std::string From; // a state name, or "Any"
    std::string To;
    std::string Trigger;
    std::string Bool;
    bool When = true;
    static void Reflect(FieldTable<AnimatorTransition>& t) {
        t.Field("From", &AnimatorTransition::From)
            .Field("To", &AnimatorTransition::To)
            .Field("Trigger", &AnimatorTransition::Trigger)
            .Field("Bool", &AnimatorTransition::Bool)
            .Field("When", &AnimatorTransition::When);
    }
};

class AnimatorController : public Asset {
    LS_OBJECT(AnimatorController, Asset, "AnimatorController")
public:
    static constexpr std::string_view AnyState = "Any";

    // ---- authored ------------------------------------------------------------------------------
    std::string Default; // the state an animator starts in; empty: the first state
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> Transitions;

    // ---- lookups (after OnLoaded; call it again after changing the fields in code) -------------
    int FindState(std::string_view name) const;    // index into States, -1 when unknown
    int DefaultState() const { return m_default; } // -1 without states
    // Transitions resolved to state indices; From is -1 for "Any". Invalid ones are left out.
    struct Link {
        int From;
        int To;
        const AnimatorTransition* Source;
    };
    const std::vector<Link>& Links() const { return m_links; }
    // Problems found by OnLoaded (unknown states, duplicates), also logged as errors.
    const std::vector<std::string>& Problems() const { return m_problems; }

    void OnLoaded() override;

    static void Reflect(FieldTable<AnimatorController>& t) {
        t.Field("Default", &AnimatorController::Default)
            .Field("States", &AnimatorController::States)
            .Field("Transitions", &AnimatorController::Transitions);
    }

private:
    friend class Animator;
    void EnsureResolved() const;

    mutable std::vector<Link> m_links;
    mutable std::vector<std::string> m_problems;
    mutable int m_default = -1;
    mutable bool m_resolved = false;
};

} // namespace ls
