#include "desktop/window.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include "platform/scene/log.hpp"

namespace ls::desktop {

namespace {

bool IsSoftwareRenderer() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software"})
        if (std::strstr(renderer, name)) return true;
    return false;
}

// A missing or broken icon is no reason to refuse the game: it warns and the window goes on.
bool SetIcon(SDL_Window* window, const std::string& file) {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        ls::Log::Warning("window icon " + file + ": " + stbi_failure_reason());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    } else {
        ls::Log::Warning("window icon " + file + ": " + SDL_GetError());
    }
    stbi_image_free(pixels);
    return surface != nullptr;
}

} // namespace

namespace {

// Whether SDL's video will be X11's: the window then makes its context through EGL itself, on a
// thread started before SDL's video (see EglOpener). Not when the user asked SDL for GLX.
bool LooksLikeX11() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!display || !*display || (driver && *driver && std::strcmp(driver, "x11") != 0))
        return false;
    if (SDL_GetHint(SDL_HINT_VIDEO_X11_FORCE_EGL) &&
        !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE))
        return false;
    return epoxy_has_egl();
}

// Gives up what EGL made for a window, whichever thread made it: none of it stays current here.
void DestroyEgl(EGLDisplay display, EGLSurface surface, EGLContext context) {
    if (!display) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface) eglDestroySurface(display, surface);
    if (context) eglDestroyContext(display, context);
    eglTerminate(display);
}

} // namespace

// The window's GL context through EGL on X11, made on a thread of its own while SDL starts its
// video: EGL's own connection to the display, the driver loaded, a config; then the context,
// while the window and its surface are made in the config's visual on the window's thread; then
// `prepare` with the context current. The thread lets go of the context for the window's thread
// to take.
class Window::EglOpener {
public:
    explicit EglOpener(std::function<void()> prepare) : m_prepare(std::move(prepare)) {
        m_thread = std::thread([this] { Run(); });
    }
    ~EglOpener() {
        Abandon();
        if (m_thread.joinable()) m_thread.join();
    }

    // The X visual the window must be made in, as soon as a config is chosen; 0 when EGL has
    // none.
    long Visual() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_configDone; });
        return m_failed ? 0 : long(m_visual);
    }
    // The window's surface, made here while the thread makes the context (after Visual).
    bool MakeSurface(unsigned long window) {
        EGLSurface surface =
            eglCreateWindowSurface(m_display, m_config, (EGLNativeWindowType)window, nullptr);
        std::lock_guard lock(m_mutex);
        if (!surface) m_why = "no window surface";
        m_surface = surface;
        m_abandoned = m_abandoned || !surface;
        m_changed.notify_all();
        return surface != nullptr;
    }
    // Waits for the context and `prepare`; true when the context is ready for this thread to
    // take (Take).
    bool Finish() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_done; });
        return !m_failed;
    }
    // The thread ends without using the window, and gives up what it made.
    void Abandon() {
        std::lock_guard lock(m_mutex);
        m_abandoned = true;
        m_changed.notify_all();
    }
    Window::Egl Take() {
        if (m_thread.joinable()) m_thread.join();
        const Window::Egl taken{m_display, m_surface, m_context};
        m_display = m_surface = m_context = nullptr;
        return taken;
    }
    std::string Why() {
        std::lock_guard lock(m_mutex);
        return m_why;
    }

private:
    void Run() {
        std::string why;
        bool ok = ChooseConfig(why);
        {
            std::lock_guard lock(m_mutex);
            m_configDone = true;
            m_failed = !ok;
            m_why = why;
            m_changed.notify_all();
        }
        ok = ok && MakeContext(why);
        EGLSurface surface = nullptr;
        {
            // Whatever happened here, the window's thread says what it did with the window
            // before anything is given up: a surface is never made on a display going away.
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_surface || m_abandoned; });
            surface = m_abandoned ? nullptr : m_surface;
        }
        bool ready = false;
        if (ok && surface) {
            ready = eglMakeCurrent(m_display, surface, surface, m_context);
            if (!ready) why = "the context would not start";
            if (ready && m_prepare) {
                try {
                    m_prepare();
                } catch (const std::exception& e) {
                    ls::Log::Error(std::string("window: preparing the context failed: ") +
                                   e.what());
                }
            }
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglReleaseThread();
        std::lock_guard lock(m_mutex);
        if (!ready) Close();
        m_done = true;
        m_failed = !ready;
        if (!why.empty()) m_why = why;
        m_changed.notify_all();
    }

    bool ChooseConfig(std::string& why) {
        // Asked for only what the library has: a call it has not is fatal through epoxy.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") ||
            !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_x11"))
            return (why = "no X11 platform"), false;
        // A connection to the display of EGL's own, so none of this waits on SDL's.
        EGLDisplay display =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_KHR, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY) return (why = "no display"), false;
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) return (why = "no driver"), false;
        m_display = display;
        if (epoxy_egl_version(display) < 15 &&
            !epoxy_has_egl_extension(display, "EGL_KHR_create_context"))
            return (why = "no versioned contexts"), false;
        if (!eglBindAPI(EGL_OPENGL_API)) return (why = "no desktop OpenGL"), false;
        // Opaque (no alpha: a compositor would show the desktop through it), 8 bits a channel,
        // a 24-bit depth buffer, a window the display can show.
        const EGLint wanted[] = {EGL_SURFACE_TYPE,
                                 EGL_WINDOW_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 24,
                                 EGL_NONE};
        EGLConfig configs[64];
        EGLint count = 0;
        if (!eglChooseConfig(display, wanted, configs, 64, &count)) count = 0;
        for (EGLint i = 0; i < count && !m_config; ++i) {
            EGLint alpha = 0, samples = 0, id = 0;
            eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &alpha);
            eglGetConfigAttrib(display, configs[i], EGL_SAMPLES, &samples);
            eglGetConfigAttrib(display, configs[i], EGL_NATIVE_VISUAL_ID, &id);
            if (alpha == 0 && samples == 0 && id != 0) m_config = configs[i], m_visual = id;
        }
        if (!m_config) return (why = "no opaque 8-bit window config"), false;
        return true;
    }

    bool MakeContext(std::string& why) {
        const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION,
                                  3,
                                  EGL_CONTEXT_MINOR_VERSION,
                                  3,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                  EGL_NONE};
        m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, version);
        if (!m_context) return (why = "no OpenGL 3.3 core context"), false;
        return true;
    }

    void Close() {
        DestroyEgl(m_display, m_surface, m_context);
        m_display = m_surface = m_context = nullptr;
    }

    std::function<void()> m_prepare;
    std::thread m_thread;
    // The thread's until Take; the display and config are read by the window's thread once
    // Visual has returned, and the surface is set by MakeSurface under m_mutex.
    EGLDisplay m_display = nullptr;
    EGLConfig m_config = nullptr;
    EGLSurface m_surface = nullptr;
    EGLContext m_context = nullptr;
    EGLint m_visual = 0;
    // Between the threads, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_configDone = false, m_done = false, m_failed = false, m_abandoned = false;
    std::string m_why;
};

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error,
                                       const std::function<void()>& prepare) {
    // The driver loads while SDL talks to the display. SDL's events start first: their start
    // loads a library, which would wait the whole driver's loading out.
    std::optional<EglOpener> egl;
    const bool early = LooksLikeX11() && SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (early) egl.emplace(prepare);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (early) SDL_QuitSubSystem(SDL_INIT_EVENTS); // the video holds them now
    if (!started) {
        error = std::string("window: SDL video could not start: ") + SDL_GetError();
        return nullptr;
    }
    // Touch gives finger events; the made-up mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const EglOutcome outcome =
        egl ? w->OpenThroughEgl(*egl, options, flags, error) : EglOutcome::Declined;
    egl.reset();
    if (outcome == EglOutcome::Broken) return nullptr;
    if (outcome == EglOutcome::Declined) {
        // Failing, the window's destructor stops SDL's video again.
        if (!w->OpenThroughSdl(options, flags, error)) return nullptr;
        if (prepare) prepare();
    }
    if (options.Samples > 1 && !IsSoftwareRenderer()) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        w->m_samples = std::min(options.Samples, int(most));
        if (w->m_samples <= 1) w->m_samples = 0;
    }
    error.clear();
    if (!options.IconFile.empty()) w->m_hasIcon = SetIcon(w->m_window, options.IconFile);
    w->m_fullscreen = options.Fullscreen;
    if (w->m_egl.Display) {
        w->m_vsync = options.VSync && eglSwapInterval(w->m_egl.Display, 1);
        if (!options.VSync) eglSwapInterval(w->m_egl.Display, 0);
    } else {
        // Adaptive vsync first (it tears rather than halves the rate on a late frame), then plain.
        w->m_vsync =
            options.VSync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
        if (!options.VSync) SDL_GL_SetSwapInterval(0);
    }
    return w;
}

Window::EglOutcome Window::OpenThroughEgl(EglOpener& egl, const WindowOptions& options,
                                          Uint32 flags, std::string& error) {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string why;
    bool prepared = false;
    if (driver && std::strcmp(driver, "x11") == 0) {
        if (OpenEglWindow(egl, options, flags, prepared, why)) return EglOutcome::Opened;
    } else {
        why = std::string("SDL's video is ") + (driver ? driver : "none");
    }
    if (why.empty()) why = egl.Why();
    egl.Abandon();
    if (!prepared) m_egl = egl.Take(); // nothing, or what the thread made: given up below
    CloseEgl();
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (prepared) {
        // What `prepare` made lives in the context just given up: no second context for it.
        error = "window: " + why;
        return EglOutcome::Broken;
    }
    ls::Log::Debug("window: no GL through EGL (" + why + "); asking SDL");
    return EglOutcome::Declined;
}

bool Window::OpenEglWindow(EglOpener& egl, const WindowOptions& options, Uint32 flags,
                           bool& prepared, std::string& why) {
    const long visual = egl.Visual();
    if (!visual) return false;
    // The window in the visual the config draws in; SDL's own GL stays unloaded.
    const char* userVisual = SDL_GetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    const std::string savedVisual = userVisual ? userVisual : "";
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
    m_window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.Width, options.Height, flags);
    if (userVisual)
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, savedVisual.c_str());
    else
        SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    if (!m_window) return (why = std::string("no window: ") + SDL_GetError()), false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_window, &info) || info.subsystem != SDL_SYSWM_X11)
        return (why = "no X11 window"), false;
    if (!egl.MakeSurface(info.info.x11.window) || !egl.Finish()) return false;
    prepared = true;
    m_egl = egl.Take();
    eglBindAPI(EGL_OPENGL_API);
    if (eglMakeCurrent(m_egl.Display, m_egl.Surface, m_egl.Surface, m_egl.Context)) return true;
    why = "the context would not move to the window's thread";
    return false;
}

void Window::CloseEgl() {
    DestroyEgl(m_egl.Display, m_egl.Surface, m_egl.Context);
    m_egl = {};
}

bool Window::OpenThroughSdl(const WindowOptions& options, Uint32 flags, std::string& error) {
    flags |= SDL_WINDOW_OPENGL;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    // On X11, SDL reaches GL through GLX unless told otherwise, and GLX first makes a context
    // only to read its extensions. EGL first, then GLX for a display without it. A choice made
    // by the user (SDL_VIDEO_X11_FORCE_EGL) is kept.
    const bool userChose = SDL_GetHint(SDL_HINT_VIDEO_X11_FORCE_EGL) != nullptr;
    for (const char* egl : {"1", "0"}) {
        if (!userChose) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl);
        m_window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, options.Width, options.Height, flags);
        if (m_window) m_context = SDL_GL_CreateContext(m_window);
        if (m_context) return true;
        error = std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError();
        if (m_window) SDL_DestroyWindow(m_window);
        m_window = nullptr;
        SDL_GL_UnloadLibrary();
        if (userChose) break;
    }
    return false;
}

Window::~Window() {
    if (m_context || m_egl.Context) {
        MakeCurrent();
        if (m_lastFrame) glDeleteSync(static_cast<GLsync>(m_lastFrame));
        DeleteMultisampleTarget();
    }
    if (m_context) SDL_GL_DeleteContext(m_context);
    CloseEgl(); // before the window its surface shows in
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::PollEvents(std::vector<DesktopInputEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        const size_t before = out.size();
        m_input.Translate(event, {ww, wh}, DrawableSize(), out);
        for (size_t i = before; i < out.size(); ++i)
            if (out[i].Type == DesktopInputEvent::Kind::KeyDown &&
                out[i].KeyCode == DesktopInputEvent::Key::F11)
                SetFullscreen(!m_fullscreen);
    }
}

bool Window::SizeMultisampleTarget(glm::ivec2 size) {
    if (m_msFbo && size == m_msSize) return true;
    DeleteMultisampleTarget();
    if (size.x <= 0 || size.y <= 0) return false;
    glGenFramebuffers(1, &m_msFbo);
    glGenRenderbuffers(1, &m_msColor);
    glGenRenderbuffers(1, &m_msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, m_msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_msDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        ls::Log::Warning(ls::Str("window: no ", m_samples,
                                 "x multisampled framebuffer; drawing without multisampling"));
        DeleteMultisampleTarget();
        m_samples = 0;
        return false;
    }
    m_msSize = size;
    return true;
}

void Window::DeleteMultisampleTarget() {
    if (!m_msFbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_msFbo);
    glDeleteRenderbuffers(1, &m_msColor);
    glDeleteRenderbuffers(1, &m_msDepth);
    m_msFbo = m_msColor = m_msDepth = 0;
    m_msSize = glm::ivec2(0);
}

void Window::BeginFrame() {
    if (m_samples > 1 && SizeMultisampleTarget(DrawableSize()))
        glBindFramebuffer(GL_FRAMEBUFFER, m_msFbo);
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Window::EndFrame() {
    if (!m_msFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_msSize.x, m_msSize.y, 0, 0, m_msSize.x, m_msSize.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Window::SwapBuffers() {
    if (m_egl.Display)
        eglSwapBuffers(m_egl.Display, m_egl.Surface);
    else
        SDL_GL_SwapWindow(m_window);
    // The previous frame must be done before this one is queued behind it.
    if (m_lastFrame) {
        auto* previous = static_cast<GLsync>(m_lastFrame);
        glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000); // 1 s at most
        glDeleteSync(previous);
    }
    m_lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    if (m_egl.Display)
        SDL_GetWindowSizeInPixels(m_window, &w, &h);
    else
        SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {w, h};
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(m_window, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        m_fullscreen = fullscreen;
}

void Window::MakeCurrent() {
    if (m_egl.Display)
        eglMakeCurrent(m_egl.Display, m_egl.Surface, m_egl.Surface, m_egl.Context);
    else
        SDL_GL_MakeCurrent(m_window, m_context);
}

} // namespace ls::desktop
