#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, portrait 720x1280 by default,
// resizable, F11 for full screen, vsync when the driver allows it. The app's main loop drives
// it: PollEvents, BeginFrame, draw with GlRenderer at DrawableSize, EndFrame, SwapBuffers.
//
// The window's own framebuffer is single-sampled, so it is made once whatever the driver turns
// out to be. Smooth edges come from a multisampled framebuffer the frame is drawn into between
// BeginFrame and EndFrame, on a hardware renderer only: a software rasteriser multisamples at a
// few frames a second, so there the frame goes straight into the window.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "desktop/desktop_input.hpp"

struct SDL_Window;

namespace ls::desktop {

struct WindowOptions {
    std::string Title = "Last Seat";
    int Width = 720;
    int Height = 1280;
    bool Fullscreen = false;
    bool VSync = true;
    int Samples = 4;      // multisampling for smooth edges; none on a software renderer
    bool Hidden = false;  // for tests and recording
    std::string IconFile; // a PNG for the title bar and task switcher; none when empty
};

class Window {
public:
    // Null with `error` set when SDL's video or a GL 3.3 core context is unavailable.
    // `prepare`, when given, is called once with the window's GL context current, as soon as it
    // is: on X11 on a thread of the window's own while SDL finishes the window (a renderer can
    // compile its shaders meanwhile), elsewhere on this thread before Create returns. It never
    // runs on a context that is later given up.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error,
                                          const std::function<void()>& prepare = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Appends this frame's input. F11 also toggles full screen here (and is still reported).
    void PollEvents(std::vector<DesktopInputEvent>& out);
    // Binds the framebuffer this frame is drawn into (the multisampled one, sized to the
    // window, or the window's own).
    void BeginFrame();
    // Resolves the frame into the window's framebuffer and leaves that bound, to read back
    // (screenshots) or swap.
    void EndFrame();
    // Shows the frame. At most one frame is left in flight behind it: a driver that does not
    // wait in the swap (a software one without a display, SDL's offscreen video) would otherwise
    // let the game queue frame after frame, each holding its own copy of the scene.
    void SwapBuffers();
    // The samples per pixel frames are drawn with: 0 when they go straight into the window.
    int Samples() const { return m_samples; }
    // Pixels of the GL framebuffer: what GlRenderer::Draw and pointer positions use.
    glm::ivec2 DrawableSize() const;

    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return m_fullscreen; }
    bool HasVSync() const { return m_vsync; }
    // Frames per second of the display the window is on (60 when the display does not say).
    int RefreshRate() const;
    void MakeCurrent();
    // True once the icon file was read and given to the window (a bad one only warns).
    bool HasIcon() const { return m_hasIcon; }

private:
    Window() = default;
    class EglOpener;
    // On X11 the context is made through EGL by the window itself: SDL's GL loading would first
    // make a GLX context only to read its extensions, and load the driver a second time.
    // Declined: nothing left open, SDL makes the context. Broken: `prepare` ran on a context
    // that then failed, so there is no trying again.
    enum class EglOutcome { Opened, Declined, Broken };
    EglOutcome OpenThroughEgl(EglOpener& egl, const WindowOptions& options, uint32_t flags,
                              std::string& error);
    bool OpenEglWindow(EglOpener& egl, const WindowOptions& options, uint32_t flags, bool& prepared,
                       std::string& why);
    void CloseEgl();
    bool OpenThroughSdl(const WindowOptions& options, uint32_t flags, std::string& error);
    bool SizeMultisampleTarget(glm::ivec2 size);
    void DeleteMultisampleTarget();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;   // SDL_GLContext, when SDL made the context
    struct Egl {                 // when the window made it through EGL
        void* Display = nullptr; // EGLDisplay, EGLSurface, EGLContext
        void* Surface = nullptr;
        void* Context = nullptr;
    } m_egl;
    bool m_fullscreen = false;
    bool m_vsync = false;
    bool m_hasIcon = false;
    int m_samples = 0;
    unsigned m_msFbo = 0; // the multisampled framebuffer and its colour and depth buffers
    unsigned m_msColor = 0;
    unsigned m_msDepth = 0;
    glm::ivec2 m_msSize{0};
    void* m_lastFrame = nullptr; // GLsync: the fence after the last frame swapped
    InputTranslator m_input;
};

} // namespace ls::desktop
