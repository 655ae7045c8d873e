#pragma once
// RunnerInjury: car hits on a runner, the rule the player's Injury and the rivals' InjuryBot
// share. A hit takes a carried pick-up away; on foot it injures the runner (injured speeds, no
// running for a moment, a short protection) until it heals; a hit on an injured, unprotected
// runner spawns a ragdoll copy where it stands. The two handlers add their own feedback.

#include "platform/path/path_follower.hpp"
#include "platform/scene/template_ref.hpp"

class Cars;
class RunnerMotion;

class RunnerInjury : public ls::Component {
    LS_OBJECT(RunnerInjury, ls::Component, "RunnerInjury")
public:
    // Seconds in which an injured runner coasts instead of running.
    static constexpr float NoRunTime = 0.5f;

    ls::TemplateRef Ragdoll;     // what a fatal hit spawns; may be empty
    float CanbehitAgaomTime = 0; // protection after an injury: further hits are ignored

    bool IsProtected() const { return gothit; }

    // The debug lines of a hit, in the order they are logged; empty ones are not logged.
    struct HitLogs {
        const char* Contact;  // a car or a GhumnayWala touched the runner
        const char* Hit;      // ... and the runner is not protected
        const char* Dead;     // after the ragdoll copy
        const char* Dropped;  // after the pick-up was dropped
        const char* Injuring; // before the injury
        const char* Injured;  // the first step of the injury
    };

    void OnTriggerEnter(ls::Collider& other) override;

    static void Reflect(ls::FieldTable<RunnerInjury>& t);

protected:
    explicit RunnerInjury(const HitLogs& logs) : m_logs(logs) {}

    // The runner on this object, as saved by GetRef.
    virtual RunnerMotion& Runner() const = 0;
    // Lets the runner run again (true) or not (false).
    virtual void SetCanMove(bool canMove) = 0;
    // The runner's own reaction to an injury, after its speeds have dropped.
    virtual void OnInjured() = 0;
    // After a hit took the runner's pick-up away.
    virtual void OnPickUpDropped() {}
    // After a car that injured the runner was stopped.
    virtual void OnCarStopped() {}

    bool gothit = false;
    ls::Ref<ls::PathFollower> Spline; // saved for the tools; the runner's own follower is used

private:
    void MakePlayerInjured();
    void MakePlayerDead();
    void CanmoveMethod();

    const HitLogs& m_logs;
};
