// Playing in a window: the SDL window, the GL renderer, real frame times, mouse, touch and the
// space bar as a finger on the touch field; F11 full screen, F12 a screenshot, closing saves.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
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

// Start-up, step by step, each timed: the log at debug level says where the time to the first
// frame went.
class StartupSteps {
public:
    using Clock = std::chrono::steady_clock;
    void Done(const char* step) {
        const auto now = Clock::now();
        ls::Log::Debug(ls::Str("start-up: ", step, " ",
                               std::chrono::duration<double, std::milli>(now - m_last).count(),
                               " ms"));
        m_last = now;
    }
    double SinceLaunch() const {
        return std::chrono::duration<double>(Clock::now() - m_launched).count();
    }

private:
    Clock::time_point m_launched = Clock::now();
    Clock::time_point m_last = m_launched;
};

// Milliseconds from `start` to now, for the start-up's debug lines.
double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// `prepare` runs with the window's GL context current (see Window::Create).
std::unique_ptr<ls::desktop::Window> OpenWindow(const Options& options,
                                                const std::filesystem::path& content,
                                                std::string& error,
                                                const std::function<void()>& prepare) {
    ls::desktop::WindowOptions windowOptions;
    windowOptions.Width = options.Width;
    windowOptions.Height = options.Height;
    windowOptions.Fullscreen = options.Fullscreen;
    windowOptions.IconFile = (content / WindowIconFile).string();
    return ls::desktop::Window::Create(windowOptions, error, prepare);
}

// What the game thread hands over once the game is open.
struct OpenedGame {
    bool Opened = false;
    std::string Error;
    std::shared_ptr<ls::desktop::ControllerRumble> Rumble; // its SDL side not started yet
    std::optional<glm::ivec2> SteppedFor; // the window size the first frame was stepped for
};

// On a thread while the window opens: the content (not checked again when it passed before: see
// content_stamp.hpp), the World, the starting scene, and the first frame's step for the window
// size asked for (not for full screen, whose size only the window knows). Nothing here starts
// anything of SDL or GL: the sound card opens on a thread of its own once `sdlStarted` is ready.
void OpenGame(Session& session, const Options& options, const std::filesystem::path& content,
              std::shared_future<void> sdlStarted, OpenedGame& out) {
    Options found = options;
    found.ContentDir = content; // as looked up before the window opened
    const std::filesystem::path shipped = ShippedCacheDirectory();
    const ContentStamps stamps{DataDirectory(options) / "cache" / "content_check",
                               shipped.empty() ? shipped : shipped / "content_check"};
    ls::PlatformSetup setup;
    setup.Audio = ls::desktop::MakeDesktopAudio(std::move(sdlStarted));
    if (!session.Open(found, std::move(setup), out.Error, stamps)) return;
    ls::World& world = *session.World;
    out.Rumble = ls::desktop::ConnectDesktopHaptics(world, false);
    ls::gl::FigurePoser::Install(world);
    out.Opened = true;
    if (options.Fullscreen) return;
    world.GetSystem<ls::UiInput>()->SetWindowSize(options.Width, options.Height);
    world.Step(0);
    out.SteppedFor = glm::ivec2(options.Width, options.Height);
}

// A thread joined when it goes out of scope, whatever way the start-up leaves.
struct JoinedThread {
    std::thread Thread;
    ~JoinedThread() { Join(); }
    void Join() {
        if (Thread.joinable()) Thread.join();
    }
};

// The running window: input to the UI (and the recording), one World step, one drawn frame.
class WindowLoop {
public:
    WindowLoop(ls::desktop::Window& window, ls::gl::GlRenderer& renderer, Session& session,
               Recorder& recorder)
        : m_window(window), m_renderer(renderer), m_session(session), m_recorder(recorder),
          m_world(*session.World), m_ui(*m_world.GetSystem<ls::UiInput>()),
          m_gather(*m_world.GetSystem<ls::RenderGather>()),
          m_pacer(window.RefreshRate(), window.HasVSync()) {}

    // Frames until the window closes; `firstFrameShown` is called once, after the first swap.
    // The first frame is not stepped again when the World was stepped for the window's size.
    template <class F> void Run(F&& firstFrameShown, std::optional<glm::ivec2> steppedFor) {
        auto last = Clock::now();
        bool firstFrame = true;
        while (m_running) {
            const glm::ivec2 size = HandleInput();
            // The real frame time; the World caps it, so a stall (a dragged window) is one long
            // frame and not a jump across the level.
            const auto now = Clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (!firstFrame || steppedFor != size) m_world.Step(dt);
            const int drawCalls = Draw(size);
            m_window.SwapBuffers();
            if (!firstFrame)
                m_stats.Add(dt, std::chrono::duration<float>(Clock::now() - now).count(),
                            drawCalls);
            // Without vsync (refused, or a driver that says yes and does not wait) keep to the
            // display's rate rather than spinning a core at thousands of frames a second.
            m_pacer.FrameDone(now);
            if (firstFrame) firstFrameShown();
            firstFrame = false;
        }
        m_stats.Log();
    }

private:
    using Clock = std::chrono::steady_clock;

    // This frame's events: pointers and keys to the UI and the recording. The window's size.
    glm::ivec2 HandleInput() {
        m_events.clear();
        m_window.PollEvents(m_events);
        const glm::ivec2 size = m_window.DrawableSize();
        m_ui.SetWindowSize(size.x, size.y);
        for (const auto& e : m_events) {
            InputCommand c;
            c.Time = m_world.Time().UnscaledNow;
            c.X = e.Position.x;
            c.Y = e.Position.y;
            switch (e.Type) {
            case DesktopInputEvent::Kind::Quit:
                m_running = false;
                break;
            case DesktopInputEvent::Kind::PointerDown:
                m_ui.Press(e.PointerId, e.Position.x, e.Position.y);
                c.Action = InputCommand::Kind::Press;
                if (e.PointerId == 0) m_recorder.Write(c, size);
                break;
            case DesktopInputEvent::Kind::PointerMove:
                m_ui.Move(e.PointerId, e.Position.x, e.Position.y);
                c.Action = InputCommand::Kind::Move;
                if (e.PointerId == 0 && m_ui.IsPressed(0)) m_recorder.Write(c, size);
                break;
            case DesktopInputEvent::Kind::PointerUp:
                m_ui.Release(e.PointerId, e.Position.x, e.Position.y);
                c.Action = InputCommand::Kind::Release;
                if (e.PointerId == 0) m_recorder.Write(c, size);
                break;
            case DesktopInputEvent::Kind::KeyDown:
                KeyDown(e, c, size);
                break;
            case DesktopInputEvent::Kind::KeyUp:
                if (e.KeyCode == DesktopInputEvent::Key::Space && m_spaceHeld) {
                    m_ui.Release(kSpacePointer);
                    m_spaceHeld = false;
                    c.Action = InputCommand::Kind::Release;
                    m_recorder.Write(c, size);
                }
                break;
            }
        }
        return size;
    }

    void KeyDown(const DesktopInputEvent& e, InputCommand& c, glm::ivec2 size) {
        if (e.KeyCode == DesktopInputEvent::Key::Space && !m_spaceHeld) {
            if (auto p = TouchFieldPoint(m_world, m_ui)) {
                m_ui.Press(kSpacePointer, p->x, p->y);
                m_spaceHeld = true;
                c.Action = InputCommand::Kind::Hold;
                c.Element = "touchfield";
                m_recorder.Write(c, size);
            }
        } else if (e.KeyCode == DesktopInputEvent::Key::F12) {
            m_screenshot = true;
        } else if (e.KeyCode == DesktopInputEvent::Key::Escape && m_window.IsFullscreen()) {
            m_window.SetFullscreen(false);
        }
    }

    // Draws the gathered frame and takes an asked-for screenshot; the draw calls it took.
    int Draw(glm::ivec2 size) {
        m_window.BeginFrame();
        m_renderer.Draw(m_gather.Frame(), size.x, size.y);
        m_window.EndFrame();
        // Read before the swap: the back buffer is undefined after it.
        if (m_screenshot) {
            m_screenshot = false;
            std::string error;
            const auto file = m_session.DataDir / ScreenshotName();
            if (ls::desktop::WritePng(file.string(), size.x, size.y,
                                      ls::gl::ReadFramebufferRgba(size.x, size.y), error))
                std::printf("lastseat: screenshot %s\n", file.c_str());
            else
                std::fprintf(stderr, "lastseat: %s\n", error.c_str());
        }
        return m_renderer.LastStats().DrawCalls;
    }

    ls::desktop::Window& m_window;
    ls::gl::GlRenderer& m_renderer;
    Session& m_session;
    Recorder& m_recorder;
    ls::World& m_world;
    ls::UiInput& m_ui;
    ls::RenderGather& m_gather;
    FramePacer m_pacer;
    FrameStats m_stats;
    std::vector<DesktopInputEvent> m_events;
    bool m_running = true;
    bool m_spaceHeld = false;
    bool m_screenshot = false;
};

} // namespace

int RunWindow(const Options& options) {
    StartupSteps steps;
    ls::Log::SetConsoleLevel(ParseLogLevel(options.LogLevel));

    std::string error;
    std::filesystem::path content;
    if (!ContentDirectory(options, content, error)) {
        std::fprintf(stderr, "lastseat: %s\n", error.c_str());
        return 1;
    }
    // Three things at once: the font (its baked atlas is kept in the data directory, so later
    // starts read it instead), the game (content, World, starting scene, its first step), and on
    // this thread the window and the renderer. Should the font fail, the renderer reads the file
    // again and says why.
    const std::string fontFile = (content / ls::gl::ContentFontFile).string();
    ls::gl::AtlasFiles atlasFiles;
    atlasFiles.Cache = (DataDirectory(options) / "cache" / "font_atlas.bin").string();
    if (const auto shipped = ShippedCacheDirectory(); !shipped.empty())
        atlasFiles.Shipped = (shipped / "font_atlas.bin").string();
    auto font = std::make_shared<ls::gl::FontAtlas>();
    JoinedThread baker{std::thread([font, fontFile, atlasFiles] {
        std::string ignored;
        font->Load(fontFile, ignored, atlasFiles);
    })};
    Session session;
    // Set once this thread has started what it starts of SDL (video, game controllers): the
    // sound card's opener starts SDL's audio only then, never two subsystems at once. Declared
    // after the session, so an early return breaks it before the session waits for that opener.
    std::promise<void> sdlStarted;
    OpenedGame game;
    std::atomic<bool> gameDone{false};
    JoinedThread opener{std::thread([&, started = sdlStarted.get_future().share()] {
        const auto start = std::chrono::steady_clock::now();
        OpenGame(session, options, content, started, game);
        ls::Log::Debug(ls::Str("start-up: game (beside the window) ", MsSince(start), " ms"));
        gameDone = true;
    })};

    // The renderer is made with the window's context, on the thread the window says: on X11 its
    // shaders compile while SDL finishes the window. Declared after the window, so it goes first.
    std::unique_ptr<ls::desktop::Window> window;
    ls::gl::GlRenderer renderer;
    std::string rendererError;
    bool rendererReady = false;
    window = OpenWindow(options, content, error, [&] {
        const auto start = std::chrono::steady_clock::now();
        baker.Join();
        font->LogSource();
        rendererReady = renderer.Init(rendererError, {fontFile, font});
        ls::Log::Debug(ls::Str("start-up: renderer (beside the window) ", MsSince(start), " ms"));
    });
    if (!window) {
        std::fprintf(stderr, "lastseat: cannot open a window: %s\n(try --headless)\n",
                     error.c_str());
        return 1;
    }
    steps.Done(window->Samples() > 1 ? "window and renderer (multisampled)"
                                     : "window and renderer");
    if (!rendererReady) {
        std::fprintf(stderr, "lastseat: the renderer failed: %s\n", rendererError.c_str());
        return 1;
    }
    Recorder recorder;
    if (!recorder.Open(options.RecordFile, {Options{}.Width, Options{}.Height})) {
        std::fprintf(stderr, "lastseat: cannot write the recording to %s\n",
                     options.RecordFile.c_str());
        return 2;
    }
    // Time to spare while the game opens: the driver's first-draw work, done now.
    if (!gameDone) {
        const glm::ivec2 size = window->DrawableSize();
        window->BeginFrame();
        renderer.WarmUp(size.x, size.y);
        steps.Done("renderer warm-up");
    }

    opener.Join();
    if (!game.Opened) {
        std::fprintf(stderr, "lastseat: %s\n", game.Error.c_str());
        return 1;
    }
    steps.Done("game (waited for)");

    WindowLoop loop(*window, renderer, session, recorder);
    loop.Run(
        [&] {
            steps.Done("first frame");
            ls::Log::Info(ls::Str("first frame shown ", steps.SinceLaunch(), " s after start"));
            // What the first frame need not wait for: game controllers, then the sound card.
            if (game.Rumble) game.Rumble->Start();
            sdlStarted.set_value();
        },
        game.SteppedFor);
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
