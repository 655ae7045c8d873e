#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, portrait 720x1280 by default,
// resizable, F11 for full screen, vsync when the driver allows it. The app's main loop drives
// it: PollEvents, draw with GlRenderer at DrawableSize, SwapBuffers.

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
    int Samples = 4;      // multisampling for smooth edges; falls back to none if refused
    bool Hidden = false;  // for tests and recording
    std::string IconFile; // a PNG for the title bar and task switcher; none when empty
};

class Window {
public:
    // Null with `error` set when SDL's video or a GL 3.3 core context is unavailable.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Appends this frame's input. F11 also toggles full screen here (and is still reported).
    void PollEvents(std::vector<DesktopInputEvent>& out);
    void SwapBuffers();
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

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr; // SDL_GLContext
    bool m_fullscreen = false;
    bool m_vsync = false;
    bool m_hasIcon = false;
    InputTranslator m_input;
};

} // namespace ls::desktop
