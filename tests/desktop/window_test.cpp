// The window through SDL's offscreen video driver: no display is needed and nothing pops up.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include "desktop/window.hpp"
#include "gl/gl_renderer.hpp"
#include "gl/gl_test_context.hpp"

namespace ls::desktop {
namespace {

TEST(Window, OpensDrawsAndPumpsEvents) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    WindowOptions options;
    options.Hidden = true;
    options.Samples = 0;
    std::unique_ptr<Window> window = Window::Create(options, error);
    if (!window) GTEST_SKIP() << error;
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(720, 1280));

    gl::GlRenderer renderer;
    ASSERT_TRUE(renderer.Init(error, gl::testing::ContentRendererOptions())) << error;
    RenderFrame frame;
    frame.uiRects.push_back({{540, 960}, {200, 200}, 0, Color(0, 1, 0), 1, UiShape::Circle});
    frame.ui.push_back({UiItem::Rect, 0});
    const glm::ivec2 size = window->DrawableSize();
    renderer.Draw(frame, size.x, size.y);
    window->SwapBuffers();
    EXPECT_EQ(renderer.LastStats().UiDrawCalls, 1);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 40;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    std::vector<DesktopInputEvent> events;
    window->PollEvents(events);
    // Other events (window shown, focus) may come too; ours arrive in order.
    std::vector<DesktopInputEvent::Kind> kinds;
    for (const auto& ev : events)
        kinds.push_back(ev.Type);
    using K = DesktopInputEvent::Kind;
    const std::vector<K> expected = {K::PointerDown, K::KeyDown, K::Quit};
    EXPECT_EQ(kinds, expected);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].Position, glm::vec2(30, 40));
    EXPECT_TRUE(window->IsFullscreen()); // F11 turned it on
}

TEST(Window, TakesItsIconFromTheContentAndOpensWithoutOne) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    struct Case {
        std::string IconFile;
        bool HasIcon;
    };
    const Case cases[] = {
        {std::string(LASTSEAT_CONTENT_DIR) + "/icons/lastseat.png", true},
        {std::string(LASTSEAT_CONTENT_DIR) + "/icons/missing.png", false},
        {std::string(LASTSEAT_CONTENT_DIR) + "/scenes/main.json", false}, // not an image
    };
    for (const Case& c : cases) {
        std::string error;
        WindowOptions options;
        options.Hidden = true;
        options.Samples = 0;
        options.IconFile = c.IconFile;
        std::unique_ptr<Window> window = Window::Create(options, error);
        if (!window) GTEST_SKIP() << error;
        EXPECT_EQ(window->HasIcon(), c.HasIcon) << c.IconFile;
    }
}

// `prepare` runs once with the window's context current, and what it made is there for this
// thread to draw with once Create returns. Through SDL's offscreen video, and on an X display
// (scripts/test_window runs this under its X server) through the window's own EGL, where it runs
// on a thread of the window's.
TEST(Window, PreparesOnceWithItsContextCurrent) {
    for (const char* driver : {"offscreen", "x11"}) {
        if (std::string(driver) == "x11" && !std::getenv("DISPLAY")) continue;
        setenv("SDL_VIDEODRIVER", driver, 1);
        std::string error;
        WindowOptions options;
        options.Hidden = true;
        options.Samples = 0;
        int calls = 0;
        GLuint texture = 0;
        std::unique_ptr<Window> window = Window::Create(options, error, [&] {
            ++calls;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
        });
        if (!window) GTEST_SKIP() << driver << ": " << error;
        EXPECT_EQ(calls, 1) << driver;
        EXPECT_TRUE(glIsTexture(texture)) << driver;
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GLubyte pixel[4] = {};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[1], 255) << driver;
        window->SwapBuffers();
    }
}

} // namespace
} // namespace ls::desktop
