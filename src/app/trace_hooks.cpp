/*
 * Turns what happens in the game into trace lines by hooking into its events, animators, log,
 * sounds, haptics, analytics and notifications. Install connects the sources that belong to no
 * particular World, and Attach those that live in one World's systems. Each callback holds a
 * pointer to this object and writes through the shared TraceWriter. Detach undoes both steps, so
 * it must run while the attached World still exists.
 */
#include "app/trace_hooks.hpp"

#include "core/game_manager_base.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio.hpp"
#include "platform/services/services.hpp"

namespace lsapp {

using BrindleSDK::GameManagerBase;

// Names must match exactly, in lower case. Whatever else is given, "warning" included, means
// Warning.
ls::LogLevel ParseLogLevel(const std::string& name) {
    if (name == "error") return ls::LogLevel::Error;
    if (name == "info") return ls::LogLevel::Info;
    if (name == "debug") return ls::LogLevel::Debug;
    return ls::LogLevel::Warning;
}

TraceHooks::TraceHooks(TraceWriter& trace, ls::LogLevel level) : m_trace(trace), m_level(level) {}

// The callbacks point to this object, so they must be gone before it is.
TraceHooks::~TraceHooks() {
    Detach();
}

namespace {

// Subscribes or unsubscribes one hook, so that Install and Detach name every hook once.
template <auto Fn, class E> void Hook(E& event, TraceHooks* hooks, bool on) {
    if (on)
        event.template Subscribe<Fn>(hooks);
    else
        event.template Unsubscribe<Fn>(hooks);
}

} // namespace

// The same list serves both directions, so a hook added here is also removed by Detach. The events
// are static members of GameManagerBase, which is why no World is needed.
void TraceHooks::Wire(bool on) {
    Hook<&TraceHooks::OnLevelLoaded>(GameManagerBase::OnLevelLoaded, this, on);
    Hook<&TraceHooks::OnLevelStarted>(GameManagerBase::OnLevelStarted, this, on);
    Hook<&TraceHooks::OnLevelCompleted>(GameManagerBase::OnLevelCompleted, this, on);
    Hook<&TraceHooks::OnLevelFailed>(GameManagerBase::OnLevelFailed, this, on);
    Hook<&TraceHooks::ResetLvl>(GameManagerBase::ResetLvl, this, on);
    Hook<&TraceHooks::Oncamerachange>(GameManagerBase::Oncamerachange, this, on);
    Hook<&TraceHooks::EndSequence>(GameManagerBase::EndSequence, this, on);
    Hook<&TraceHooks::AllSeatsOccupied>(GameManagerBase::AllSeatsOccupied, this, on);
    Hook<&TraceHooks::OnCurrencyChanged>(GameManagerBase::OnCurrencyChanged, this, on);
}

void TraceHooks::Install() {
    // A second Install would subscribe every hook again and add a second log sink, doubling the
    // lines.
    if (m_installed) return;
    m_installed = true;
    Wire(true);

    // The recorder is set on the class, not on one animator, so it covers animators made later.
    ls::Animator::SetRecorder(
        [this](const ls::Animator& a, std::string_view kind, std::string_view name, bool value) {
            nlohmann::json line = {{"object", std::string(a.GetName())}};
            // Only "bool" carries a value. Other kinds give the name alone, under "trigger" for a
            // trigger and under "reset" for the rest.
            if (kind == "bool") {
                line["bool"] = std::string(name);
                line["value"] = value;
            } else {
                line[kind == "trigger" ? "trigger" : "reset"] = std::string(name);
            }
            m_trace.Write("anim", line);
        });
    // The returned handle is what Detach needs to remove the sink. The test below lets through
    // levels up to m_level in the order of the enum, separately from the console's own level.
    m_logSink = ls::Log::AddSink([this](ls::LogLevel level, std::string_view text) {
        if (level <= m_level)
            m_trace.Write("log", {{"level", ls::ToString(level)}, {"text", std::string(text)}});
    });
}

// Sets the world for the frame and time of the trace lines, then the recorders of its systems. A
// system the World does not have is skipped. Detach does its work only after an Install, so the
// two belong together.
void TraceHooks::Attach(ls::World& world) {
    m_world = &world;
    m_trace.SetWorld(&world);
    if (auto* audio = world.GetSystem<ls::AudioSystem>()) {
        audio->SetRecorder([this](const ls::AudioRecord& r) {
            using Kind = ls::AudioRecord::Kind;
            nlohmann::json line = {{"clip", r.Clip}, {"source", r.Source}};
            if (r.What == Kind::Stop)
                line["action"] = "stop";
            else {
                // A stop has only its clip and source. "loop" is written only when true, so a line
                // without it means a sound that does not loop.
                line["action"] = r.What == Kind::OneShot ? "oneshot" : "play";
                line["volume"] = r.Volume;
                if (r.Loop) line["loop"] = true;
            }
            m_trace.Write("sound", line);
        });
    }
    if (auto* services = world.GetSystem<ls::ServicesSystem>()) {
        services->GetHaptics().SetRecorder([this] { m_trace.Write("haptic", {{"pop", true}}); });
        services->GetAnalytics().SetRecorder([this](const ls::ProgressionEvent& e) {
            m_trace.Write("analytics", {{"status", ls::ToString(e.Status)}, {"name", e.Name}});
        });
        // The record says what was done and to which notification; the fire time is written in
        // UTC, so the trace does not depend on the machine's time zone.
        services->GetNotifications().SetRecorder([this](const ls::NotificationRecord& r) {
            m_trace.Write("notification", {{"action", ls::ToString(r.What)},
                                           {"title", r.Item.Title},
                                           {"text", r.Item.Text},
                                           {"fire", ls::FormatUtc(r.Item.FireTime)},
                                           {"channel", r.Item.ChannelId}});
        });
    }
}

void TraceHooks::Detach() {
    // Makes a second call harmless, such as the destructor's after an explicit Detach.
    if (!m_installed) return;
    m_installed = false;
    Wire(false);
    // An empty function takes the recorder away; the lambda set by Install would otherwise keep
    // pointing to this object.
    ls::Animator::SetRecorder({});
    ls::Log::RemoveSink(m_logSink);
    // Null when Install ran without an Attach; then there are no system recorders to clear.
    if (m_world) {
        if (auto* audio = m_world->GetSystem<ls::AudioSystem>()) audio->SetRecorder({});
        if (auto* services = m_world->GetSystem<ls::ServicesSystem>()) {
            services->GetHaptics().SetRecorder({});
            services->GetAnalytics().SetRecorder({});
            services->GetNotifications().SetRecorder({});
        }
    }
    m_world = nullptr;
}

// Writes an event that has nothing but a name: the line's type is "event" and the name tells
// which.
void TraceHooks::Event(const char* name) {
    m_trace.Write("event", {{"name", name}});
}

// Has its own line because the new amount goes with it, as "value".
void TraceHooks::OnCurrencyChanged(int currency) {
    m_trace.Write("event", {{"name", "OnCurrencyChanged"}, {"value", currency}});
}

} // namespace lsapp
