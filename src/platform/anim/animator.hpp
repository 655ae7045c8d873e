#pragma once
// Animator: triggers and bool parameters by name driving a state machine (content type
// "Animator"). The renderer poses figures from CurrentState() and StateTime().
//
//   Controller             the AnimatorController asset (Ref); optional
//   SetTrigger(name)       fires a trigger: the first transition it leads along is taken at once
//   ResetTrigger(name)     recorded; a trigger never stays set, so there is nothing to clear
//   SetBool(name, v)       sets a bool; transitions waiting on it are taken at once
//   GetBool(name)          false for a bool never set
//   CurrentState()         the current state's name; empty without a controller
//   StateTime()            seconds of game time in the current state
//   SetRecorder(fn)        one global hook told of every trigger and bool set (the trace)
//
// A trigger that leads nowhere from the current state is dropped, so a stale trigger never
// fires a transition later. A trigger transition from "Any" into the current state restarts it;
// bool and timed transitions never lead into the state already current. Each change of state
// re-checks bool and timed transitions (at most 16 changes at once, against loops). Without a
// controller the animator only keeps and records its parameters.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animator_controller.hpp"
#include "platform/scene/component.hpp"

namespace ls {

class Animator : public Component {
    LS_OBJECT(Animator, Component, "Animator")
public:
    Ref<AnimatorController> Controller;

    // ---- parameters ----------------------------------------------------------------------------
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // ---- state ---------------------------------------------------------------------------------
    std::string_view CurrentState() const;
    bool IsInState(std::string_view name) const { return CurrentState() == name; }
    float StateTime() const { return m_stateTime; }
    // StateTime over the state's Length (0 for states without a length).
    float NormalizedTime() const;
    // Back to the controller's default state at time 0; the parameters are kept.
    void Restart();

    // ---- recording -----------------------------------------------------------------------------
    // kind is "trigger" (value true), "resettrigger" (value false) or "bool".
    using Recorder = std::function<void(const Animator&, std::string_view kind,
                                        std::string_view name, bool value)>;
    static void SetRecorder(Recorder recorder); // an empty function stops recording

    void Awake() override;
    void Update() override;

    static void Reflect(FieldTable<Animator>& t) { t.Field("Controller", &Animator::Controller); }

private:
    const AnimatorController* Sync(); // the live controller; resets the state when it changed
    void Enter(int state);
    void Settle(); // takes the bool and timed transitions that hold, one after another
    void Record(std::string_view kind, std::string_view name, bool value) const;

    std::vector<std::pair<std::string, bool>> m_bools;
    ObjectHandle m_controllerHandle;
    int m_state = -1;
    float m_stateTime = 0;
};

} // namespace ls
