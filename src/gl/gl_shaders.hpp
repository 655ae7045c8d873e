#pragma once
// The renderer's shaders. Each body is valid GLSL 3.30 core and GLSL ES 3.00 alike: only the
// #version line differs, so the same sources serve the desktop, the web and phones.

#include <string>
#include <vector>

namespace ls::gl {

struct ShaderSource {
    const char* Name;
    const char* Vertex; // body without the #version line
    const char* Fragment;
};

// Mesh instances (flat lit, fogged), the sky, sprites and particle billboards, letters (3D labels
// and the HUD's text), the HUD's shapes.
const ShaderSource& MeshShader();
const ShaderSource& SkyShader();
const ShaderSource& QuadShader();
const ShaderSource& LabelShader();
const ShaderSource& UiShader();
std::vector<const ShaderSource*> AllShaders();

// The body with the #version line of desktop GL 3.3 core or GL ES 3.00 in front.
std::string WithVersion(const char* body, bool es);

// Compiles and links; returns 0 with `error` holding the shader name and the driver's log.
// A GL context must be current.
unsigned CompileProgram(const ShaderSource& source, bool es, std::string& error);

} // namespace ls::gl
