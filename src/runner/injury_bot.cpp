#include "runner/injury_bot.hpp"

#include "runner/io_bots.hpp"

namespace {
// A rival's hits log only the injury itself.
const RunnerInjury::HitLogs kBotLogs = {nullptr, nullptr, nullptr,
                                        nullptr, nullptr, "Bot Injured Called"};
} // namespace

InjuryBot::InjuryBot() : RunnerInjury(kBotLogs) {}

void InjuryBot::Reflect(ls::FieldTable<InjuryBot>& t) {
    t.Field("IoBotScript", &InjuryBot::IoBotScript);
}

void InjuryBot::GetRef() {
    Spline = GetComponent<ls::PathFollower>();
    IoBotScript = GetComponent<IOBots>();
}

RunnerMotion& InjuryBot::Runner() const {
    return *IoBotScript;
}

void InjuryBot::SetCanMove(bool canMove) {
    IoBotScript->CanMove = canMove;
}

void InjuryBot::OnInjured() {
    // A bot without an animator still gets its timers: it must not stay stuck.
    if (IoBotScript->Animator) IoBotScript->Animator->SetTrigger("stumble");
}
