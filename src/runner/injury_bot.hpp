#pragma once
// InjuryBot: car hits on a rival, by the rule every runner shares (RunnerInjury); a rival
// stumbles instead of shaking the screen, and the hit holds the bot itself back.

#include "runner/runner_injury.hpp"

class IOBots;

class InjuryBot : public RunnerInjury {
    LS_OBJECT(InjuryBot, RunnerInjury, "InjuryBot")
public:
    InjuryBot();

    // Authoring: takes the follower and the bot of this object; saved with the bot.
    void GetRef();

    static void Reflect(ls::FieldTable<InjuryBot>& t);

private:
    RunnerMotion& Runner() const override;
    void SetCanMove(bool canMove) override;
    void OnInjured() override;

    ls::Ref<IOBots> IoBotScript;
};
