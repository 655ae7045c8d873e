/*
 * Holds the GLSL text of the renderer's five programs and turns such text into a linked GL
 * program. The world shaders splice in one fog function and mix their colour towards the fog by
 * camera distance; the HUD shapes and the sky take no fog. CompileProgram puts the version line in
 * front of each body, compiles the vertex stage and then the fragment stage, and links them,
 * stopping at the first failure with a message in the caller's string. The sources are constants
 * handed out by reference, so the only state touched is the GL context, which must be current
 * while compiling.
 */
#include "gl/gl_shaders.hpp"

#include "gl/gl_api.hpp"

namespace ls::gl {

namespace {

// Shared by every shader that draws into the world: linear fog by distance from the camera.
#define LS_FOG_GLSL                                                                                \
    "uniform vec3 uCameraPos;\n"                                                                   \
    "uniform vec3 uFogColor;\n"                                                                    \
    "uniform vec3 uFog; // start, 1 / (end - start), 1 when fog is on\n"                           \
    "vec3 ApplyFog(vec3 color, vec3 worldPos) {\n"                                                 \
    "    float d = length(worldPos - uCameraPos);\n"                                               \
    "    float f = clamp((d - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;\n"                             \
    "    return mix(color, uFogColor, f);\n"                                                       \
    "}\n"

// Shared by the HUD and the 3D labels: coverage of a glyph from the distance atlas.
#define LS_GLYPH_GLSL                                                                              \
    "float GlyphCoverage(float sdf, float width, bool shadow) {\n"                                 \
    "    if (shadow) return smoothstep(0.27, 0.53, sdf);\n"                                        \
    "    float w = max(width, 1e-4);\n"                                                            \
    "    return clamp((sdf - 0.5) / w + 0.5, 0.0, 1.0);\n"                                         \
    "}\n"

// Each facet is lit once, in the vertex shader, by the normal its last corner carries (the
// corner a flat output takes its value from): a pixel only adds the fog. The normal goes to the
// world by the model matrix's cofactors, which keep it square to the facet under any scale, and
// is turned to the camera: that covers both sides of a plane or quad.
const ShaderSource g_mesh{"mesh",
                          R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPos;
uniform vec3 uLightDir; // the way the light travels, normalised
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vWorldPos;
flat out vec4 vColor;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec3 m0 = aModel0.xyz, m1 = aModel1.xyz, m2 = aModel2.xyz;
    vec3 n = cross(m1, m2) * aNormal.x + cross(m2, m0) * aNormal.y + cross(m0, m1) * aNormal.z;
    n *= inversesqrt(max(dot(n, n), 1e-30));
    // The side that is seen: the outside of a closed shape (its back faces are culled), and
    // whichever side of a plane or quad faces the camera.
    if (dot(n, uCameraPos - world.xyz) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = aColor.rgb * (uAmbient + uLightColor * diffuse);
    // Sunlit tops go past 1; scaling the whole colour down keeps its hue where clipping each
    // channel would bleach a beige footpath to white.
    lit /= max(1.0, max(lit.r, max(lit.g, lit.b)));
    vWorldPos = world.xyz;
    vColor = vec4(lit, aColor.a);
    gl_Position = uViewProjection * world;
}
)",
                          R"(precision highp float;
in vec3 vWorldPos;
flat in vec4 vColor;
)" LS_FOG_GLSL R"(layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(ApplyFog(vColor.rgb, vWorldPos), vColor.a);
}
)"};

// No vertex attributes are read: vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a triangle
// that contains the whole clip square. Depth comes out as exactly 1, so over a depth buffer
// cleared to 1 the depth test has to accept equal values. The direction is normalised per pixel
// because interpolation changes its length. The three weights add up to 1: at y = 0 the horizon
// has everything, and at y = 0.5 with an exponent of 2 the top gets 1 - 0.25 = 0.75 and the
// horizon 0.25.
const ShaderSource g_sky{"sky",
                         R"(precision highp float;
uniform vec3 uRight; // camera axes scaled by the half extents of the view at distance 1
uniform vec3 uUp;
uniform vec3 uForward;
out vec3 vDir;
void main() {
    // One triangle that covers the screen, on the far plane.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vDir = uForward + uRight * p.x + uUp * p.y;
    gl_Position = vec4(p, 1.0, 1.0);
}
)",
                         R"(precision highp float;
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec2 uExponents; // above the horizon, below it
layout(location = 0) out vec4 fragColor;
void main() {
    float y = normalize(vDir).y;
    float top = 1.0 - pow(min(1.0, 1.0 - y), uExponents.x);
    float bottom = 1.0 - pow(min(1.0, 1.0 + y), uExponents.y);
    float horizon = 1.0 - top - bottom;
    fragColor = vec4(uTop * top + uHorizon * horizon + uBottom * bottom, 1.0);
}
)"};

// Footprints and particles: quads in the world, instanced, fogged. One program draws both, as a
// uniform says (each program costs the driver its compiled code and state for good): a footprint
// is placed by its model matrix and cut to its shape, a particle faces the camera (or, as a
// streak, lies along its motion) and fades towards its edge.
const ShaderSource g_quad{"quad",
                          R"(precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 6) in vec4 aColor;
// A footprint: its model matrix and shape.
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 7) in float aShape;
// A particle: its centre, velocity, size and stretch.
layout(location = 8) in vec3 aPosition;
layout(location = 9) in vec3 aVelocity;
layout(location = 10) in vec2 aSizeStretch;
uniform mat4 uViewProjection;
uniform bool uParticles;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPos;
out vec3 vWorldPos;
out vec2 vLocal;
out vec4 vColor;
out float vShape; // a footprint's shape, 3 for a particle, 4 for a streak
void main() {
    vec3 world;
    if (uParticles) {
        float size = aSizeStretch.x;
        float speed = length(aVelocity);
        vec3 side = uCameraRight;
        vec3 along = uCameraUp;
        float len = size;
        vShape = 3.0;
        if (aSizeStretch.y > 0.0 && speed > 1e-5) {
            // A streak lies along the motion and turns its flat side to the camera.
            along = aVelocity / speed;
            vec3 across = cross(along, uCameraPos - aPosition);
            if (dot(across, across) > 1e-10) {
                side = normalize(across);
                len = size + aSizeStretch.y * speed;
                vShape = 4.0;
            } else {
                along = uCameraUp;
            }
        }
        world = aPosition + side * (aCorner.x * size) + along * (aCorner.y * len);
    } else {
        world = (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aCorner, 0.0, 1.0)).xyz;
        vShape = aShape;
    }
    vWorldPos = world;
    vLocal = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)",
                          R"(precision highp float;
in vec3 vWorldPos;
in vec2 vLocal;
in vec4 vColor;
in float vShape;
)" LS_FOG_GLSL R"(layout(location = 0) out vec4 fragColor;
float Ellipse(vec2 p, vec2 c, vec2 r) {
    return (length((p - c) / r) - 1.0) * min(r.x, r.y);
}
void main() {
    float aa = max(length(fwidth(vLocal)) * 0.7071, 1e-4);
    float alpha;
    if (vShape > 3.5) {
        // A streak: thin in the middle of its width, fading towards both ends.
        alpha = (1.0 - smoothstep(0.25, 0.5, abs(vLocal.x))) * (1.0 - smoothstep(0.2, 0.5, abs(vLocal.y)));
    } else if (vShape > 2.5) {
        alpha = 1.0 - smoothstep(0.3, 0.5, length(vLocal));
    } else {
        float d = -1.0; // square: everywhere inside
        if (vShape > 1.5) {
            // A shoe print, toes towards +Y: the ball of the foot and the heel.
            d = min(Ellipse(vLocal, vec2(0.0, 0.14), vec2(0.3, 0.34)),
                    Ellipse(vLocal, vec2(0.0, -0.3), vec2(0.22, 0.19)));
        } else if (vShape > 0.5) {
            d = length(vLocal) - 0.5;
        }
        alpha = clamp(0.5 - d / aa, 0.0, 1.0);
    }
    if (alpha <= 0.0) discard;
    fragColor = vec4(ApplyFog(vColor.rgb, vWorldPos), vColor.a * alpha);
}
)"};

// Dividing by fwidth(sdf) keeps a letter's edge about one pixel wide at any distance. With a width
// of 0.1, a sample of 0.45 gives coverage 0, 0.5 gives a half and 0.55 gives 1. A shadow has a
// fixed, wider ramp instead: a sample of 0.4 is already half covered there, where the letter
// itself has nothing. The kind is a whole number stored as a float, the same at all four corners,
// so comparing with 2.5 tolerates interpolation error. The sampler is raised to highp because ES
// gives sampler2D low precision by default.
const ShaderSource g_label{"label",
                           R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform mat4 uViewProjection;
out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;
out float vKind;
void main() {
    vWorldPos = aPosition;
    vUv = aUv;
    vColor = aColor;
    vKind = aKind;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)",
                           R"(precision highp float;
precision highp sampler2D;
in vec3 vWorldPos;
in vec2 vUv;
in vec4 vColor;
in float vKind;
uniform sampler2D uAtlas;
)" LS_FOG_GLSL LS_GLYPH_GLSL R"(layout(location = 0) out vec4 fragColor;
void main() {
    float sdf = texture(uAtlas, vUv).r;
    float coverage = GlyphCoverage(sdf, fwidth(sdf), vKind > 2.5);
    if (coverage <= 0.0) discard;
    fragColor = vec4(ApplyFog(vColor.rgb, vWorldPos), vColor.a * coverage);
}
)"};

// The shape vector holds the half extents in xy, the corner radius in z and in w the local x where
// the shape is cut off on its right. For half extents 50 by 10 and radius 4, the point (50, 0)
// gives q = (4, -6) and d = 4 - 4 = 0, the edge, so coverage is a half. The cut multiplies in its
// own one-pixel ramp, so a shape meant to stay whole needs w at least half a pixel beyond its
// right edge. Every kind from 0.5 up is drawn as an ellipse, which divides by the half extents.
const ShaderSource g_ui{"ui",
                        R"(precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aKind;
uniform vec2 uCanvasSize;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
out float vKind;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vKind = aKind;
    // Canvas pixels have y down; clip space has y up.
    gl_Position = vec4(aPosition.x / uCanvasSize.x * 2.0 - 1.0,
                       1.0 - aPosition.y / uCanvasSize.y * 2.0, 0.0, 1.0);
}
)",
                        R"(precision highp float;
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in float vKind;
layout(location = 0) out vec4 fragColor;
void main() {
    // The HUD's shapes; its letters go through the label shader, so no pixel here samples the
    // atlas.
    float aa = max(length(fwidth(vLocal)) * 0.7071, 1e-4);
    vec2 h = vShape.xy;
    float d;
    if (vKind < 0.5) {
        float r = vShape.z;
        vec2 q = abs(vLocal) - h + r;
        d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    } else {
        d = (length(vLocal / h) - 1.0) * min(h.x, h.y);
    }
    float coverage = clamp(0.5 - d / aa, 0.0, 1.0) * clamp(0.5 + (vShape.w - vLocal.x) / aa, 0.0, 1.0);
    if (coverage <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)"};

#undef LS_FOG_GLSL
#undef LS_GLYPH_GLSL

// Returns a shader object the caller must delete, or 0 with `error` overwritten. On success
// `error` is left as it was, so callers test the returned value and not the string.
unsigned CompileStage(GLenum stage, const std::string& source, const char* name,
                      std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    // A null length array makes GL read up to the terminating zero. GL copies the text during this
    // call, so `source` may be a temporary, as it is in CompileProgram.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero and is 0 when the driver has no log. At
        // least one byte is kept, so the buffer still holds an empty string in that case.
        std::string log(size_t(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        // Going through c_str() stops at the first zero, which keeps the buffer's terminator and
        // any unused tail out of the message.
        error = std::string("shader ") + name +
                (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log.c_str();
        // The log has to be fetched before this, since deleting the shader discards it.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// This and the accessors below return constants that live as long as the program, so callers may
// keep the reference or its address and have nothing to free.
const ShaderSource& MeshShader() {
    return g_mesh;
}
const ShaderSource& SkyShader() {
    return g_sky;
}
const ShaderSource& QuadShader() {
    return g_quad;
}
const ShaderSource& LabelShader() {
    return g_label;
}
const ShaderSource& UiShader() {
    return g_ui;
}
// The list is kept by hand: a shader added above is missed by code that walks all of them until it
// is entered here too.
std::vector<const ShaderSource*> AllShaders() {
    return {&g_mesh, &g_sky, &g_quad, &g_label, &g_ui};
}

// GLSL allows only blanks and comments ahead of #version, so the line goes at the very front and a
// body must not bring its own. Its newline is needed as well, because the directive runs to the
// end of its line.
std::string WithVersion(const char* body, bool es) {
    return std::string(es ? "#version 300 es\n" : "#version 330 core\n") + body;
}

// The caller owns the returned program and frees it with glDeleteProgram.
unsigned CompileProgram(const ShaderSource& source, bool es, std::string& error) {
    const GLuint vs =
        CompileStage(GL_VERTEX_SHADER, WithVersion(source.Vertex, es), source.Name, error);
    // CompileStage has already filled in `error`, and no other object exists yet.
    if (!vs) return 0;
    const GLuint fs =
        CompileStage(GL_FRAGMENT_SHADER, WithVersion(source.Fragment, es), source.Name, error);
    if (!fs) {
        // The vertex stage did compile, so it must be released here or it would leak on every
        // fragment error.
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // No attribute locations are bound before linking because the vertex shaders fix them with
    // layout qualifiers. Linking also checks the stages against each other: outputs must match
    // inputs in type, and a uniform declared in both, such as uCameraPos in the mesh and quad
    // shaders, must agree too.
    glLinkProgram(program);
    // A shader attached to a program is only marked by this call and goes away with the program,
    // so both outcomes of the link are covered by deleting the two here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string("shader ") + source.Name + " (link): " + log.c_str();
        // Frees the program and, with it, the two stages marked above.
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace ls::gl
