#pragma once
// A WebGL2 context (OpenGL ES 3.0 to the renderer) on the page's canvas.

#include <string>

namespace ls::web {

// Creates the context on `selector` and makes it current. False with `error` saying why when
// the browser has no WebGL2.
bool CreateWebGl2Context(const char* selector, std::string& error);

} // namespace ls::web
