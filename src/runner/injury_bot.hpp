#pragma once
// InjuryBot: car hits on a rival. The same rule as the player's Injury (lose the pick-up, else
// get injured, else spawn a ragdoll), but a rival stumbles instead of shaking the screen.

#include "platform/path/path_follower.hpp"
#include "platform/scene/template_ref.hpp"

class IOBots;

class InjuryBot : public ls::Component {
    LS_OBJECT(InjuryBot, ls::Component, "InjuryBot")
public:
    // Seconds in which an injured bot coasts instead of running.
    static constexpr float NoRunTime = 0.5f;

    ls::TemplateRef Ragdoll;     // what a fatal hit spawns; may be empty
    float CanbehitAgaomTime = 0; // protection after an injury: further hits are ignored

    // Authoring: takes the follower and the bot of this object; saved with the bot.
    void GetRef();

    bool IsProtected() const { return gothit; }

    void OnTriggerEnter(ls::Collider& other) override;

    static void Reflect(ls::FieldTable<InjuryBot>& t);

private:
    void MakePlayerInjured();
    void MakePlayerDead();
    void CanmoveMethod();

    bool gothit = false;
    ls::Ref<ls::PathFollower> Spline; // saved for the tools; the bot's own follower is used
    ls::Ref<IOBots> IoBotScript;
};
