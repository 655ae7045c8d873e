// Playing in a window: the SDL window, the GL renderer, real frame times, mouse, touch and the
// space bar as a finger on the touch field; F11 full screen, F12 a screenshot, closing saves.
#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/input_script.hpp"
#include "app/modes.hpp"
#include "app/session.hpp"
#include "platform/render/render.hpp"
#include "platform/ui/ui.hpp"

#if LASTSEAT_HAS_DESKTOP
#include "desktop/gl_renderer.hpp"
#include "desktop/png_writer.hpp"
#include "desktop/window.hpp"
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

class Recorder {
public:
    bool Open(const std::string& path) {
        if (path.empty()) return true;
        m_out.open(path);
        if (m_out) m_out << "# recorded by lastseat; play it back with --headless --input\n";
        return bool(m_out);
    }
    void Write(const InputCommand& c) {
        if (m_out) m_out << FormatInputCommand(c) << "\n";
    }

private:
    std::ofstream m_out;
};

} // namespace

int RunWindow(const Options& options) {
    ls::desktop::WindowOptions windowOptions;
    windowOptions.Width = options.Width;
    windowOptions.Height = options.Height;
    windowOptions.Fullscreen = options.Fullscreen;
    std::string error;
    auto window = ls::desktop::Window::Create(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "lastseat: cannot open a window: %s\n(try --headless)\n", error.c_str());
        return 1;
    }
    ls::desktop::GlRenderer renderer;
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "lastseat: the renderer failed: %s\n", error.c_str());
        return 1;
    }
    Recorder recorder;
    if (!recorder.Open(options.RecordFile)) {
        std::fprintf(stderr, "lastseat: cannot write the recording to %s\n", options.RecordFile.c_str());
        return 2;
    }

    Session session;
    ls::PlatformSetup setup;
    setup.Audio = MakeDesktopAudio();
    if (!session.Open(options, std::move(setup), error)) {
        std::fprintf(stderr, "lastseat: %s\n", error.c_str());
        return 1;
    }
    ls::World& world = *session.World;
    auto& ui = *world.GetSystem<ls::UiInput>();
    auto& gather = *world.GetSystem<ls::RenderGather>();
    ConnectDesktopHaptics(world);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto start = last;
    std::vector<DesktopInputEvent> events;
    bool running = true;
    bool spaceHeld = false;
    while (running) {
        events.clear();
        window->PollEvents(events);
        glm::ivec2 size = window->DrawableSize();
        ui.SetWindowSize(size.x, size.y);
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        for (const auto& e : events) {
            InputCommand c;
            c.Time = now;
            c.X = e.Position.x;
            c.Y = e.Position.y;
            switch (e.Type) {
            case DesktopInputEvent::Kind::Quit: running = false; break;
            case DesktopInputEvent::Kind::PointerDown:
                ui.Press(e.PointerId, e.Position.x, e.Position.y);
                if (e.PointerId == 0) recorder.Write((c.Action = InputCommand::Kind::Press, c));
                break;
            case DesktopInputEvent::Kind::PointerMove:
                ui.Move(e.PointerId, e.Position.x, e.Position.y);
                if (e.PointerId == 0 && ui.IsPressed(0)) recorder.Write((c.Action = InputCommand::Kind::Move, c));
                break;
            case DesktopInputEvent::Kind::PointerUp:
                ui.Release(e.PointerId, e.Position.x, e.Position.y);
                if (e.PointerId == 0) recorder.Write((c.Action = InputCommand::Kind::Release, c));
                break;
            case DesktopInputEvent::Kind::KeyDown:
                if (e.KeyCode == DesktopInputEvent::Key::Space && !spaceHeld) {
                    if (auto p = TouchFieldPoint(world, ui)) {
                        ui.Press(kSpacePointer, p->x, p->y);
                        spaceHeld = true;
                        c.Action = InputCommand::Kind::Hold;
                        c.Element = "touchfield";
                        recorder.Write(c);
                    }
                } else if (e.KeyCode == DesktopInputEvent::Key::F12) {
                    const auto file = session.DataDir / ("screenshot-" + std::to_string(long(now * 1000)) + ".png");
                    if (ls::desktop::WritePng(file.string(), size.x, size.y, ls::desktop::ReadFramebufferRgba(size.x, size.y), error))
                        std::printf("lastseat: screenshot %s\n", file.c_str());
                    else
                        std::fprintf(stderr, "lastseat: %s\n", error.c_str());
                } else if (e.KeyCode == DesktopInputEvent::Key::Escape && window->IsFullscreen()) {
                    window->SetFullscreen(false);
                }
                break;
            case DesktopInputEvent::Kind::KeyUp:
                if (e.KeyCode == DesktopInputEvent::Key::Space && spaceHeld) {
                    ui.Release(kSpacePointer);
                    spaceHeld = false;
                    c.Action = InputCommand::Kind::Release;
                    recorder.Write(c);
                }
                break;
            }
        }
        auto t = Clock::now();
        float dt = std::chrono::duration<float>(t - last).count();
        last = t;
        world.Step(dt);
        renderer.Draw(gather.Frame(), size.x, size.y);
        window->SwapBuffers();
    }
    session.Close();
    return 0;
}

#else

int RunWindow(const Options&) {
    std::fprintf(stderr, "lastseat: this build has no window (built without the desktop shell); use --headless\n");
    return 1;
}

#endif

} // namespace lsapp
