/*
 * Provides an OpenGL or OpenGL ES context that draws without a window, using EGL's surfaceless
 * platform. Create brings up the display, config and context in that order, then
 * CreateFramebuffers builds the render target, since there is no window surface to draw to.
 * Drawing goes to m_fbo; with multisampling, ReadRgba first resolves it into a second framebuffer.
 * The methods that touch GL make this context current first, except the two framebuffer helpers,
 * which rely on their callers for that.
 */
#include "desktop/offscreen.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "gl/framebuffer_read.hpp"

namespace ls::desktop {

namespace {

// eglGetError reports on the latest EGL call of this thread and resets the code, so this must run
// straight after the failed call and before any clean-up such as eglTerminate.
std::string EglErrorText(const char* what) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s failed (EGL error 0x%04X)", what,
                  unsigned(eglGetError()));
    return buffer;
}

// Matches whole names in a space-separated list, since one extension's name may begin another's:
// EGL_EXT_platform_base is not found in EGL_EXT_platform_base_x. A null list, which EGL returns
// when the query fails, holds nothing.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[length] == ' ' || p[length] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

} // namespace

// Returns null with the reason in error when a step fails. On success the new context is current
// on the calling thread, with its framebuffer bound and the viewport set.
std::unique_ptr<OffscreenContext>
OffscreenContext::Create(int width, int height, std::string& error, GlApi api, int samples) {
    if (width <= 0 || height <= 0) {
        error = "offscreen context: size " + std::to_string(width) + "x" + std::to_string(height) +
                " is empty";
        return nullptr;
    }
    // epoxy loads EGL on demand, so its presence is checked before the first EGL call.
    if (!epoxy_has_egl()) {
        error = "offscreen context: no EGL library could be loaded";
        return nullptr;
    }
    // Asking without a display lists the client extensions, which tell whether a surfaceless
    // display can be requested at all.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        !HasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        error = "offscreen context: EGL has no surfaceless platform (needs Mesa's EGL)";
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = "offscreen context: " + EglErrorText("eglGetPlatformDisplayEXT");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = "offscreen context: " + EglErrorText("eglInitialize");
        return nullptr;
    }

    const bool es = api == GlApi::Es;
    // The bound API decides which kind of context eglCreateContext makes, so this must come before
    // it.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = "offscreen context: " + EglErrorText("eglBindAPI");
        eglTerminate(display);
        return nullptr;
    }
    // The pbuffer bit replaces EGL's default of window support. Depth and multisampling are not
    // asked for, because the framebuffer brings its own renderbuffers for them.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig can succeed and still match nothing, hence the check of the count.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &configCount) || configCount < 1) {
        error = "offscreen context: no EGL config for pbuffer rendering";
        eglTerminate(display);
        return nullptr;
    }
    // Desktop GL asks for a 3.3 core context, ES for 3.0.
    const EGLint desktopAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                EGL_NONE};
    EGLContext context =
        eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esAttribs : desktopAttribs);
    if (context == EGL_NO_CONTEXT) {
        error = "offscreen context: " + EglErrorText("eglCreateContext");
        eglTerminate(display);
        return nullptr;
    }
    // The context is made current without any surface, and must be current before the GL calls in
    // CreateFramebuffers.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "offscreen context: " + EglErrorText("eglMakeCurrent");
        eglDestroyContext(display, context);
        eglTerminate(display);
        return nullptr;
    }

    // From here the object owns the context: if CreateFramebuffers fails, the destructor deletes
    // whatever was built so far.
    std::unique_ptr<OffscreenContext> result(new OffscreenContext());
    result->m_display = display;
    result->m_context = context;
    result->m_width = width;
    result->m_height = height;
    result->m_api = api;
    if (!result->CreateFramebuffers(samples, error)) return nullptr;
    return result;
}

// Builds the render target at m_width by m_height. Needs the context current and no earlier
// framebuffers left, as it overwrites their names. On failure it returns at once and leaves the
// partly built objects to DeleteFramebuffers.
bool OffscreenContext::CreateFramebuffers(int samples, std::string& error) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 16 where the driver allows 8 gives 8; 0 or less gives 1, meaning no
    // multisampling. m_samples keeps the count used, not the one asked for.
    m_samples = std::clamp(samples, 1, std::max(1, int(maxSamples)));

    auto makeRenderbuffer = [&](GLenum format, int sampleCount) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (sampleCount > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, format, m_width,
                                             m_height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, m_width, m_height);
        return rb;
    };
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // Colour and depth take the same sample count; a framebuffer with mixed counts is incomplete.
    m_colorRb = makeRenderbuffer(GL_RGBA8, m_samples);
    m_depthRb = makeRenderbuffer(GL_DEPTH24_STENCIL8, m_samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m_depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "offscreen context: the framebuffer is incomplete";
        return false;
    }
    // Pixels cannot be read straight from a multisampled framebuffer, so a single-sample one
    // receives the resolved image. It needs colour only, as depth is not copied.
    if (m_samples > 1) {
        glGenFramebuffers(1, &m_resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFbo);
        m_resolveRb = makeRenderbuffer(GL_RGBA8, 1);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  m_resolveRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "offscreen context: the resolve framebuffer is incomplete";
            return false;
        }
    }
    // The resolve framebuffer may still be bound here; drawing must go to m_fbo.
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_width, m_height);
    return true;
}

OffscreenContext::~OffscreenContext() {
    if (!m_display) return;
    if (m_context) {
        // GL names belong to a context, so this one must be current while its framebuffers are
        // deleted.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
        DeleteFramebuffers();
        // EGL puts off destroying a context that is current, so it is released first.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
    }
    // The display is shared by every context in the process; Mesa counts initialisations,
    // so terminating here would pull it from under another live context.
}

// GL ignores the name 0 when deleting, so this also works without a resolve framebuffer or after a
// build that stopped halfway. Zeroing the names makes a second call harmless.
void OffscreenContext::DeleteFramebuffers() {
    const GLuint fbos[] = {m_fbo, m_resolveFbo};
    const GLuint rbs[] = {m_colorRb, m_depthRb, m_resolveRb};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, rbs);
    m_fbo = m_resolveFbo = m_colorRb = m_depthRb = m_resolveRb = 0;
}

// Keeps the context and replaces only the framebuffers. An empty size is refused before anything
// changes. The same size just binds and keeps the image; a new size gets fresh storage, so the
// scene must be drawn again.
bool OffscreenContext::Resize(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "offscreen context: size " + std::to_string(width) + "x" + std::to_string(height) +
                " is empty";
        return false;
    }
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
    if (width == m_width && height == m_height) {
        Bind();
        return true;
    }
    DeleteFramebuffers();
    m_width = width;
    m_height = height;
    // m_samples is already within the driver's limit, so the new framebuffers keep the same count.
    return CreateFramebuffers(m_samples, error);
}

// Call before drawing when another context or framebuffer may have been bound since.
void OffscreenContext::Bind() {
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_width, m_height);
}

std::vector<uint8_t> OffscreenContext::ReadRgba() {
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
    if (m_samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFbo);
        // Resolving samples requires source and target rectangles of the same size, so the blit
        // cannot scale as well.
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFbo);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    }
    std::vector<uint8_t> pixels = gl::ReadFramebufferRgba(m_width, m_height);
    // Puts m_fbo back for both reading and drawing, so rendering can go on after a read.
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    return pixels;
}

} // namespace ls::desktop
