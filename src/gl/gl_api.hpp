#pragma once
// The GL entry points the renderer uses: epoxy's loader on the desktop, the browser's WebGL2
// (OpenGL ES 3.0) under Emscripten. Only the renderer's sources include this.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace ls::gl {

// True for OpenGL ES and WebGL2, false for desktop OpenGL.
inline bool ContextIsEs() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

// The current context's version times ten (33 for 3.3); WebGL2 counts as ES 3.0.
inline int ContextVersion() {
#ifdef __EMSCRIPTEN__
    return 30;
#else
    return epoxy_gl_version();
#endif
}

// Clears depth to the far plane: ES has only the float call, desktop 3.3 only the double one.
inline void SetClearDepthFar(bool es) {
#ifdef __EMSCRIPTEN__
    (void)es;
    glClearDepthf(1.0f);
#else
    if (es)
        glClearDepthf(1.0f);
    else
        glClearDepth(1.0);
#endif
}

} // namespace ls::gl
