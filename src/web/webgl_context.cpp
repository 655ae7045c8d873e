/*
 * Requests a WebGL2 context with depth and antialiasing, then binds it to the calling thread, with
 * a separate player-readable error for each step.
 */
#include "web/webgl_context.hpp"

#include <emscripten/html5.h>

namespace ls::web {

bool CreateWebGl2Context(const char* selector, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    // Fills in defaults first; attributes not set below would otherwise be uninitialised.
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // An opaque canvas keeps the page behind it from blending through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(selector, &attributes);
    // Valid handles are positive; zero or below means creation failed.
    if (context <= 0) {
        error = "This browser cannot show the game: it has no WebGL2.";
        return false;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "The game could not start its WebGL2 drawing.";
        return false;
    }
    return true;
}

} // namespace ls::web
