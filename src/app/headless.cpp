// Headless runs: a fixed frame time, a seeded World, an input script or the autoplay, and a
// trace of everything that happened.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/autoplay.hpp"
#include "app/game_probe.hpp"
#include "app/input_script.hpp"
#include "app/modes.hpp"
#include "app/screenshots.hpp"
#include "app/session.hpp"
#include "app/trace.hpp"
#include "app/trace_hooks.hpp"
#include "core/game_manager_base.hpp"
#include "platform/scene/time.hpp"
#include "platform/ui/ui.hpp"

namespace lsapp {

// The closure keeps the address of the caller's pointer, not the World, so it can be made before a
// World exists: until the pointer is set it reads 0 s and returns the epoch. With UnscaledNow at
// 2.5 it gives 09:00:02.5. The pointer itself must outlive the clock.
ls::WallClock HeadlessClock(ls::World* const* world) {
    ls::WallTime epoch;
    ls::ParseUtc("2026-01-01T09:00:00Z", epoch);
    return [epoch, world] {
        const double t = *world ? (*world)->Time().UnscaledNow : 0.0;
        return epoch +
               std::chrono::duration_cast<ls::WallTime::duration>(std::chrono::duration<double>(t));
    };
}

namespace {

// Feeds the script's commands as their times come.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<InputCommand> commands) : m_commands(std::move(commands)) {}

    void Feed(ls::World& world, double now) {
        // Before the first frame nothing has started, so no button listens yet: what is due at
        // time 0 goes in with the second frame's input, the first one anything can hear.
        if (world.FrameCount() == 0) return;
        auto* ui = world.GetSystem<ls::UiInput>();
        // The tap of an earlier frame is let go ahead of this frame's commands, so a press due now
        // lands after that release and not before it.
        if (m_releaseTap) {
            ui->Release(0);
            m_releaseTap = false;
        }
        // The margin of 1e-9 s absorbs rounding in the frame times: a command for 0.3 still goes
        // in when now reads 0.29999999999, not a frame later. All commands due by now are fed in
        // this one call.
        while (m_next < m_commands.size() && m_commands[m_next].Time <= now + 1e-9) {
            const InputCommand& c = m_commands[m_next++];
            switch (c.Action) {
            case InputCommand::Kind::Press:
                ui->Press(0, c.X, c.Y);
                break;
            case InputCommand::Kind::Move:
                ui->Move(0, c.X, c.Y);
                break;
            case InputCommand::Kind::Release:
                ui->Release(0);
                break;
            case InputCommand::Kind::Tap:
            case InputCommand::Kind::Hold: {
                auto centre = ui->ElementCenter(c.Element, &world);
                // An element that is missing or inactive at this moment costs the command: it is
                // logged with its script line and not tried again, since m_next has already moved
                // on.
                if (!centre) {
                    ls::Log::Warning(ls::Str("input line ", c.Line, ": no active UI element \"",
                                             c.Element, "\" at ", now, " s"));
                    break;
                }
                ui->Press(0, centre->x, centre->y);
                // A tap lets go in the next frame, so the press and the release are both seen.
                if (c.Action == InputCommand::Kind::Tap) m_releaseTap = true;
                break;
            }
            }
        }
    }

private:
    std::vector<InputCommand> m_commands;
    // Index of the first command not fed yet. It relies on the commands being in time order, which
    // ParseInputScript enforces.
    size_t m_next = 0;
    bool m_releaseTap = false;
};

// What a person watching would tell: each level played, how it ended and how long it took.
class LevelReport {
public:
    explicit LevelReport(ls::World& world) : m_world(world) {
        using BrindleSDK::GameManagerBase;
        // The events keep `this`, so the object has to stay at its address, and the destructor
        // must take back the same three handlers: an event raised later would otherwise call into
        // a dead object.
        GameManagerBase::OnLevelStarted.Subscribe<&LevelReport::Started>(this);
        GameManagerBase::OnLevelCompleted.Subscribe<&LevelReport::Completed>(this);
        GameManagerBase::OnLevelFailed.Subscribe<&LevelReport::Failed>(this);
    }
    ~LevelReport() {
        using BrindleSDK::GameManagerBase;
        GameManagerBase::OnLevelStarted.Unsubscribe<&LevelReport::Started>(this);
        GameManagerBase::OnLevelCompleted.Unsubscribe<&LevelReport::Completed>(this);
        GameManagerBase::OnLevelFailed.Unsubscribe<&LevelReport::Failed>(this);
    }
    const std::string& Text() const { return m_text; }

private:
    void Started() {
        // Read at the start, because the stored number may already be the next level's when the
        // end is announced.
        m_level = CurrentLevelNumber();
        m_started = m_world.Time().UnscaledNow;
    }
    void Completed() { Ended("won"); }
    void Failed() { Ended("lost"); }
    void Ended(const char* outcome) {
        char line[128];
        std::snprintf(line, sizeof line, "level %d: %s, %.1f s after the start\n", m_level, outcome,
                      m_world.Time().UnscaledNow - m_started);
        m_text += line;
    }

    ls::World& m_world;
    std::string m_text;
    int m_level = 0;
    double m_started = 0;
};

} // namespace

// Returns 2 when the script or the trace file cannot be used at the start, 1 when a later step
// fails, 0 otherwise. The script is read and parsed whole before the session opens, so a bad line
// ends the run before any game starts.
int RunHeadless(const Options& options) {
    std::vector<InputCommand> script;
    if (!options.InputFile.empty()) {
        std::string text, error;
        if (!ReadInputScriptFile(options.InputFile, text, error)) {
            std::fprintf(stderr, "lastseat: %s\n", error.c_str());
            return 2;
        }
        if (!ParseInputScript(text, script, error)) {
            std::fprintf(stderr, "lastseat: %s: %s\n", options.InputFile.c_str(), error.c_str());
            return 2;
        }
    }

    // Declared first so it outlives the session whose clock reads it.
    ls::World* clockWorld = nullptr;
    Session session;
    TraceWriter trace;
    if (!options.TraceFile.empty()) {
        std::string error;
        if (!trace.Open(options.TraceFile, error)) {
            std::fprintf(stderr, "lastseat: %s\n", error.c_str());
            return 2;
        }
    }
    TraceHooks hooks(trace, ParseLogLevel(options.LogLevel));

    ls::PlatformSetup setup;
    setup.GatherRender = !options.Screenshots.empty();
    setup.Clock = HeadlessClock(&clockWorld);
    std::string error;
    // Install needs no World and comes before Open; Attach takes the World, which is there only
    // once Open has succeeded.
    hooks.Install();
    if (!session.Open(options, std::move(setup), error)) {
        std::fprintf(stderr, "lastseat: %s\n", error.c_str());
        return 1;
    }
    ls::World& world = *session.World;
    clockWorld = &world;
    hooks.Attach(world);
    world.GetSystem<ls::UiInput>()->SetWindowSize(options.Width, options.Height);

    ScreenshotTaker screenshots(options.Screenshots, options.Width, options.Height,
                                session.ContentDir);
    ScriptPlayer player(std::move(script));
    LevelReport report(world);
    Autoplay autoplay;

    long frames = 0;
    // --frames wins over --seconds, and 10 s is the default. A part of a frame is rounded up: 1 s
    // at 0.3 gives 3.33, so 4 frames. Taking off 1e-9 keeps a quotient that rounding left at
    // 600.0000000001 from becoming 601.
    if (options.Frames)
        frames = *options.Frames;
    else
        frames = long(std::ceil(options.Seconds.value_or(10.0) / options.Dt - 1e-9));
    // Input goes in before the step that should see it; screenshots come after the step, so they
    // show the state it made.
    for (long i = 0; i < frames; ++i) {
        double now = world.Time().UnscaledNow;
        player.Feed(world, now);
        if (options.Autoplay) autoplay.Act(world);
        world.Step(float(options.Dt));
        if (!screenshots.Take(world, error)) {
            std::fprintf(stderr, "lastseat: %s\n", error.c_str());
            return 1;
        }
    }
    if (!screenshots.AllTaken(world.Time().UnscaledNow, error)) {
        std::fprintf(stderr, "lastseat: %s\n", error.c_str());
        return 1;
    }

    nlohmann::json summary = Summary(world);
    trace.Write("summary", summary);
    if (!options.DumpFile.empty()) {
        std::ofstream out(options.DumpFile);
        out << ls::DumpScene(world).dump(2) << "\n";
        out.close(); // a full disk may only show when the last block is written
        if (!out) {
            std::fprintf(stderr, "lastseat: cannot write the dump to %s\n",
                         options.DumpFile.c_str());
            return 1;
        }
    }
    if (options.PrintSummary || options.Autoplay) {
        summary["frame"] = world.FrameCount();
        std::printf("%s%s\n", report.Text().c_str(), HumanSummary(summary).c_str());
    }
    // The hooks let go while the World still exists, and the trace is closed last, once they are
    // detached. Its result still counts: a trace that could not be finished makes the whole run
    // fail.
    hooks.Detach();
    session.Close();
    if (!trace.Close(error)) {
        std::fprintf(stderr, "lastseat: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace lsapp
