#pragma once
// One offscreen context and renderer per test program: creating them bakes the font atlas,
// which is the slow part. Tests skip when the machine has no EGL display.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "desktop/offscreen.hpp"
#include "gl/gl_renderer.hpp"

namespace ls::gl::testing {

using desktop::GlApi;
using desktop::OffscreenContext;

struct GlTestContext {
    std::unique_ptr<OffscreenContext> Context;
    GlRenderer Renderer;
    std::string Error;
};

// The shared context for `api`, resized to `width` x `height` and bound; null when none.
GlTestContext* SharedGlContext(GlApi api, int width, int height);

#define LS_REQUIRE_GL(ctx, api, w, h)                                                              \
    ::ls::gl::testing::GlTestContext* ctx = ::ls::gl::testing::SharedGlContext(api, w, h);         \
    if (!ctx) GTEST_SKIP() << "no offscreen GL: " << ::ls::gl::testing::LastGlError();

const std::string& LastGlError();

// The renderer's options for tests: the HUD font from the game's own content.
inline RendererOptions ContentRendererOptions() {
    return {std::string(LASTSEAT_CONTENT_DIR) + "/" + ContentFontFile};
}

// A pixel of an RGBA image with rows top to bottom.
struct Rgb {
    int R, G, B;
};
Rgb PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y);
Rgb ToRgb(const Color& c);
::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance);

} // namespace ls::gl::testing
