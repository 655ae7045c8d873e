/*
 * Keeps one offscreen GL context and renderer per GlApi for the whole test program, and gives
 * tests pixel helpers for checking what was drawn. SharedGlContext builds an entry on first
 * request and only resizes it afterwards. A null return leaves its reason in g_error, which
 * LastGlError hands to the skip message. PixelAt and ToRgb bring image bytes and float colours to
 * the same 0 to 255 integers, so Near can compare them channel by channel.
 */
#include "gl_test_context.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace ls::gl::testing {

namespace {
std::string g_error;
}

const std::string& LastGlError() {
    return g_error;
}

GlTestContext* SharedGlContext(GlApi api, int width, int height) {
    // Contexts live for the whole program; Mesa's EGL is cheap to keep and costly to redo.
    static std::map<GlApi, std::unique_ptr<GlTestContext>> contexts;
    auto it = contexts.find(api);
    if (it == contexts.end()) {
        auto ctx = std::make_unique<GlTestContext>();
        ctx->Context = OffscreenContext::Create(width, height, ctx->Error, api);
        if (ctx->Context && !ctx->Renderer.Init(ctx->Error, ContentRendererOptions()))
            ctx->Context.reset();
        // A failed setup is stored too, with a null Context and its Error, so later requests
        // report the same reason without trying again.
        it = contexts.emplace(api, std::move(ctx)).first;
    }
    GlTestContext* ctx = it->second.get();
    if (!ctx->Context) {
        g_error = ctx->Error;
        return nullptr;
    }
    if (!ctx->Context->Resize(width, height, g_error)) return nullptr;
    return ctx;
}

Rgb PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    // Four bytes per pixel, rows packed without padding: width 4, x 1, y 2 gives (2 * 4 + 1) * 4 =
    // 36. The caller keeps x and y inside the image.
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

Rgb ToRgb(const Color& c) {
    // Clamping comes first so out-of-range colours stay within a byte; 0.5 becomes 127.5 and
    // rounds to 128.
    auto channel = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

::testing::AssertionResult Near(Rgb a, Rgb e, int tolerance) {
    if (std::abs(a.R - e.R) <= tolerance && std::abs(a.G - e.G) <= tolerance &&
        std::abs(a.B - e.B) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << a.R << ", " << a.G << ", " << a.B << ") is not within " << tolerance
           << " of (" << e.R << ", " << e.G << ", " << e.B << ")";
}

} // namespace ls::gl::testing
