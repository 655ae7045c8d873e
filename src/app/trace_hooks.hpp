#pragma once
// Connects every recorder of the runtime and every game event to a trace: events, animator
// parameters, sounds, haptic pops, analytics, notifications and log lines.

#include "app/trace.hpp"
#include "platform/scene/log.hpp"

namespace ls {
class World;
}

namespace lsapp {

ls::LogLevel ParseLogLevel(const std::string& name);

class TraceHooks {
public:
    TraceHooks(TraceWriter& trace, ls::LogLevel level);
    ~TraceHooks();
    TraceHooks(const TraceHooks&) = delete;
    TraceHooks& operator=(const TraceHooks&) = delete;

    // Before the scene loads: the game events (the first subscriber sees every raise), the
    // animators and the log.
    void Install();
    // Once the World exists: its sound, services and the trace's frame clock.
    void Attach(ls::World& world);
    void Detach();

private:
    void Wire(bool on); // every hook on or off
    void Event(const char* name);
    void OnLevelLoaded() { Event("OnLevelLoaded"); }
    void OnLevelStarted() { Event("OnLevelStarted"); }
    void OnLevelCompleted() { Event("OnLevelCompleted"); }
    void OnLevelFailed() { Event("OnLevelFailed"); }
    void ResetLvl() { Event("ResetLvl"); }
    void Oncamerachange() { Event("Oncamerachange"); }
    void EndSequence() { Event("EndSequence"); }
    void AllSeatsOccupied() { Event("AllSeatsOccupied"); }
    void OnCurrencyChanged(int currency);

    TraceWriter& m_trace;
    ls::LogLevel m_level;
    ls::World* m_world = nullptr;
    int m_logSink = 0;
    bool m_installed = false;
};

} // namespace lsapp
