#pragma once
// A GL context with no window and no X server (Mesa's surfaceless EGL platform) and a
// framebuffer to draw into: tests, screenshots and benchmarks render through it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ls::desktop {

enum class GlApi : uint8_t {
    Desktop, // OpenGL 3.3 core, what the window uses
    Es,      // OpenGL ES 3.0, to prove the shaders stay valid for the web and phones
};

class OffscreenContext {
public:
    // Returns null with `error` set when no EGL display or context can be had.
    // `samples` > 1 renders with multisampling and resolves on read.
    static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& error,
                                                    GlApi api = GlApi::Desktop, int samples = 1);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes the context current and binds its framebuffer for drawing.
    void Bind();
    // Gives the framebuffer a new size (what was drawn is lost); binds it.
    bool Resize(int width, int height, std::string& error);
    // The pixels drawn so far, RGBA, rows top to bottom (as an image file wants them).
    std::vector<uint8_t> ReadRgba();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    GlApi Api() const { return m_api; }

private:
    OffscreenContext() = default;
    bool CreateFramebuffers(int samples, std::string& error);
    void DeleteFramebuffers();

    void* m_display = nullptr; // EGLDisplay
    void* m_context = nullptr; // EGLContext
    int m_width = 0;
    int m_height = 0;
    GlApi m_api = GlApi::Desktop;
    int m_samples = 1;
    unsigned m_fbo = 0; // drawn into (multisampled when m_samples > 1)
    unsigned m_colorRb = 0;
    unsigned m_depthRb = 0;
    unsigned m_resolveFbo = 0; // single-sampled copy read back when multisampling
    unsigned m_resolveRb = 0;
};

} // namespace ls::desktop
