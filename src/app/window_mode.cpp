// Playing in a window: the SDL window, the GL renderer, real frame times, mouse, touch and the
// space bar as a finger on the touch field; F11 full screen, F12 a screenshot, closing saves.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <thread>

#include <sys/resource.h>

#include "app/input_script.hpp"
#include "app/modes.hpp"
#include "app/session.hpp"
#include "app/trace_hooks.hpp"
#include "platform/render/render.hpp"
#include "platform/ui/ui.hpp"

#if LASTSEAT_HAS_DESKTOP
#include "desktop/controller_rumble.hpp"
#include "desktop/desktop_audio.hpp"
#include "desktop/png_writer.hpp"
#include "desktop/window.hpp"
#include "gl/canvas_mapping.hpp"
#include "gl/figure_pose.hpp"
#include "gl/framebuffer_read.hpp"
#include "gl/gl_renderer.hpp"
#include "platform/scene/time.hpp"
#endif

namespace lsapp {

#if LASTSEAT_HAS_DESKTOP

namespace {

using ls::desktop::DesktopInputEvent;

// The space bar holds a finger of its own on the touch field, at a point no button covers.
constexpr int kSpacePointer = 99;

std::optional<glm::vec2> TouchFieldPoint(ls::World& world, ls::UiInput& ui) {
    ls::GameObject* field = ui.FindElement("touchfield", &world);
    if (!field) return std::nullopt;
    glm::ivec2 size = ui.WindowSize();
    for (float fy : {0.62f, 0.75f, 0.5f, 0.85f, 0.35f}) {
        glm::vec2 p(float(size.x) * 0.5f, float(size.y) * fy);
        if (ui.HandlerAt(p, &world) == field) return p;
    }
    return std::nullopt;
}

// Writes the player's input as an input script for `--headless --input`. Times are the World's
// unscaled time, the clock the headless player reads; positions are converted from the window
// (whatever its size now) to the headless window, through the canvas, so a press lands on the
// same spot of the HUD when played back.
class Recorder {
public:
    bool Open(const std::string& path, glm::ivec2 playbackSize) {
        m_playbackSize = playbackSize;
        if (path.empty()) return true;
        m_out.open(path);
        if (m_out)
            m_out << "# recorded by lastseat; play it back with --headless --input (window "
                  << playbackSize.x << "x" << playbackSize.y << ")\n";
        return bool(m_out);
    }
    bool IsOpen() const { return m_out.is_open(); }
    void Write(InputCommand c, glm::ivec2 windowSize) {
        if (!m_out) return;
        if (c.Action == InputCommand::Kind::Press || c.Action == InputCommand::Kind::Move) {
            const glm::vec2 canvas(1080.0f, 1920.0f);
            const glm::vec2 onCanvas = ls::gl::MapCanvas(canvas, windowSize).ToCanvas({c.X, c.Y});
            const glm::vec2 p = ls::gl::MapCanvas(canvas, m_playbackSize).ToWindow(onCanvas);
            c.X = p.x;
            c.Y = p.y;
        }
        m_out << FormatInputCommand(c) << "\n";
        m_out.flush(); // a crash mid-game keeps what was played
    }

private:
    std::ofstream m_out;
    glm::ivec2 m_playbackSize{720, 1280};
};

std::string ScreenshotName() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return std::string("screenshot-") + stamp + ".png";
}

// Sleeps out the rest of a frame when the swap does not wait for the display.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    FramePacer(int refreshRate, bool vsync)
        : m_period(std::chrono::duration_cast<Clock::duration>(
              std::chrono::duration<double>(1.0 / std::max(refreshRate, 1)))),
          m_pace(!vsync) {}

    // `frameStart` is when the frame began (before the World's step).
    void FrameDone(Clock::time_point frameStart) {
        if (!m_pace) {
            // A run of frames well under the display's period: the swap is not waiting (at
            // start, or since the window was hidden). Pacing a swap that does wait costs nothing.
            const bool fast = Clock::now() - frameStart < m_period / 2;
            m_fast = fast ? m_fast + 1 : 0;
            m_pace = m_fast >= kFastFrames;
        }
        if (m_pace) std::this_thread::sleep_until(frameStart + m_period);
    }

private:
    static constexpr int kFastFrames = 30;
    Clock::duration m_period;
    bool m_pace;
    int m_fast = 0;
};

// Frame times, the work in them and draw calls of the session, logged at exit: how the game ran
// on this machine.
class FrameStats {
public:
    // `frame` is the time between frames, `work` the part spent stepping, drawing and swapping.
    void Add(float frame, float work, int drawCalls) {
        if (m_frameTimes.size() < kKept) {
            m_frameTimes.push_back(frame);
            m_workTimes.push_back(work);
        }
        m_drawCalls += drawCalls;
        ++m_frames;
    }
    void Log() {
        if (m_frames == 0) return;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        ls::Log::Info(ls::Str("frames ", m_frames, ", median frame time ", Median(m_frameTimes),
                              " ms, median work ", Median(m_workTimes),
                              " ms, draw calls per frame ", double(m_drawCalls) / double(m_frames),
                              ", peak memory ", usage.ru_maxrss / 1024, " MB"));
    }

private:
    static constexpr size_t kKept = 100000;
    static float Median(std::vector<float>& v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2] * 1000.0f;
    }
    std::vector<float> m_frameTimes, m_workTimes;
    long m_drawCalls = 0;
    long m_frames = 0;
};

} // namespace

int RunWindow(const Options& options) {
    using Clock = std::chrono::steady_clock;
    const auto launched = Clock::now();
    ls::Log::SetConsoleLevel(ParseLogLevel(options.LogLevel));

    std::string error;
    std::filesystem::path content;
    if (!ContentDirectory(options, content, error)) {
        std::fprintf(stderr, "lastseat: %s\n", error.c_str());
        return 1;
    }
    ls::desktop::WindowOptions windowOptions;
    windowOptions.Width = options.Width;
    windowOptions.Height = options.Height;
    windowOptions.Fullscreen = options.Fullscreen;
    windowOptions.IconFile = (content / WindowIconFile).string();
    auto window = ls::desktop::Window::Create(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "lastseat: cannot open a window: %s\n(try --headless)\n",
                     error.c_str());
        return 1;
    }
    ls::gl::GlRenderer renderer;
    if (!renderer.Init(error, {(content / ls::gl::ContentFontFile).string()})) {
        std::fprintf(stderr, "lastseat: the renderer failed: %s\n", error.c_str());
        return 1;
    }
    Recorder recorder;
    if (!recorder.Open(options.RecordFile, {Options{}.Width, Options{}.Height})) {
        std::fprintf(stderr, "lastseat: cannot write the recording to %s\n",
                     options.RecordFile.c_str());
        return 2;
    }

    Session session;
    ls::PlatformSetup setup;
    setup.Audio = ls::desktop::MakeDesktopAudio();
    if (!session.Open(options, std::move(setup), error)) {
        std::fprintf(stderr, "lastseat: %s\n", error.c_str());
        return 1;
    }
    ls::World& world = *session.World;
    auto& ui = *world.GetSystem<ls::UiInput>();
    auto& gather = *world.GetSystem<ls::RenderGather>();
    ls::desktop::ConnectDesktopHaptics(world);
    ls::gl::FigurePoser::Install(world);

    FramePacer pacer(window->RefreshRate(), window->HasVSync());
    auto last = Clock::now();
    std::vector<DesktopInputEvent> events;
    bool running = true;
    bool spaceHeld = false;
    bool firstFrame = true;
    FrameStats stats;
    while (running) {
        events.clear();
        window->PollEvents(events);
        const glm::ivec2 size = window->DrawableSize();
        ui.SetWindowSize(size.x, size.y);
        bool screenshot = false;
        for (const auto& e : events) {
            InputCommand c;
            c.Time = world.Time().UnscaledNow;
            c.X = e.Position.x;
            c.Y = e.Position.y;
            switch (e.Type) {
            case DesktopInputEvent::Kind::Quit:
                running = false;
                break;
            case DesktopInputEvent::Kind::PointerDown:
                ui.Press(e.PointerId, e.Position.x, e.Position.y);
                c.Action = InputCommand::Kind::Press;
                if (e.PointerId == 0) recorder.Write(c, size);
                break;
            case DesktopInputEvent::Kind::PointerMove:
                ui.Move(e.PointerId, e.Position.x, e.Position.y);
                c.Action = InputCommand::Kind::Move;
                if (e.PointerId == 0 && ui.IsPressed(0)) recorder.Write(c, size);
                break;
            case DesktopInputEvent::Kind::PointerUp:
                ui.Release(e.PointerId, e.Position.x, e.Position.y);
                c.Action = InputCommand::Kind::Release;
                if (e.PointerId == 0) recorder.Write(c, size);
                break;
            case DesktopInputEvent::Kind::KeyDown:
                if (e.KeyCode == DesktopInputEvent::Key::Space && !spaceHeld) {
                    if (auto p = TouchFieldPoint(world, ui)) {
                        ui.Press(kSpacePointer, p->x, p->y);
                        spaceHeld = true;
                        c.Action = InputCommand::Kind::Hold;
                        c.Element = "touchfield";
                        recorder.Write(c, size);
                    }
                } else if (e.KeyCode == DesktopInputEvent::Key::F12) {
                    screenshot = true;
                } else if (e.KeyCode == DesktopInputEvent::Key::Escape && window->IsFullscreen()) {
                    window->SetFullscreen(false);
                }
                break;
            case DesktopInputEvent::Kind::KeyUp:
                if (e.KeyCode == DesktopInputEvent::Key::Space && spaceHeld) {
                    ui.Release(kSpacePointer);
                    spaceHeld = false;
                    c.Action = InputCommand::Kind::Release;
                    recorder.Write(c, size);
                }
                break;
            }
        }
        // The real frame time; the World caps it, so a stall (a dragged window) is one long
        // frame and not a jump across the level.
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        world.Step(dt);
        renderer.Draw(gather.Frame(), size.x, size.y);
        const int drawCalls = renderer.LastStats().DrawCalls;
        // Read before the swap: the back buffer is undefined after it.
        if (screenshot) {
            const auto file = session.DataDir / ScreenshotName();
            if (ls::desktop::WritePng(file.string(), size.x, size.y,
                                      ls::gl::ReadFramebufferRgba(size.x, size.y), error))
                std::printf("lastseat: screenshot %s\n", file.c_str());
            else
                std::fprintf(stderr, "lastseat: %s\n", error.c_str());
        }
        window->SwapBuffers();
        if (!firstFrame)
            stats.Add(dt, std::chrono::duration<float>(Clock::now() - now).count(), drawCalls);
        // Without vsync (refused, or a driver that says yes and does not wait) keep to the
        // display's rate rather than spinning a core at thousands of frames a second.
        pacer.FrameDone(now);
        if (firstFrame) {
            firstFrame = false;
            ls::Log::Info(ls::Str("first frame shown ",
                                  std::chrono::duration<double>(Clock::now() - launched).count(),
                                  " s after start"));
        }
    }
    stats.Log();
    session.Close();
    return 0;
}

#else

int RunWindow(const Options&) {
    std::fprintf(
        stderr,
        "lastseat: this build has no window (built without the desktop shell); use --headless\n");
    return 1;
}

#endif

} // namespace lsapp
