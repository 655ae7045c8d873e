/*
 * Draws a fixed field of identical cubes with core-profile OpenGL, so a benchmark has a simple
 * frame to time. Init compiles the shaders and uploads cube vertices, instance offsets and indices
 * once; Draw then sends one camera matrix and one instanced call. The vertex array made in Init
 * carries the buffer bindings and attribute layout over to Draw. Init has to succeed before Draw,
 * and construction makes no GL calls, but Init, Draw and the destructor of an initialised object
 * need the same GL context current.
 */
#pragma once
// The floor a frame of the game is compared with: 200 lit cubes in one instanced draw, written
// as plainly as GL allows (one shader, one buffer of instance offsets, depth test, one clear).
// Whatever the game's frame costs beyond it is ours: passes, state changes, overdraw, blending.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

namespace bench {

class CubeProgram {
public:
    // Sizes both the offset buffer and the instance count in Draw. The layout below places 20
    // cubes per row in depth, so 200 gives 10 rows.
    static constexpr int kCubes = 200;

    bool Init(std::string& error) {
        static const char* vs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOffset;
uniform mat4 uViewProj;
out vec3 vNormal;
void main() {
    vNormal = aNormal;
    gl_Position = uViewProj * vec4(aPos + aOffset, 1.0);
})";
        // Light runs from 0.45 facing away to 1.0 facing the light; a top face gets about 0.45 +
        // 0.55 * 0.8 = 0.89. Cubes are translated but not rotated, so normals need no matrix.
        static const char* fs = R"(#version 330 core
in vec3 vNormal;
out vec4 oColor;
void main() {
    float light = 0.45 + 0.55 * max(dot(normalize(vNormal), normalize(vec3(0.4, 0.8, -0.45))), 0.0);
    oColor = vec4(vec3(0.95, 0.75, 0.2) * light, 1.0);
})";
        m_program = glCreateProgram();
        for (auto [type, src] :
             {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint s = glCreateShader(type);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            GLint ok = 0;
            glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
            if (!ok) {
                error = "cube shader did not compile";
                return false;
            }
            glAttachShader(m_program, s);
            // An attached shader is merely flagged here; GL frees it when the program goes.
            glDeleteShader(s);
        }
        glLinkProgram(m_program);
        m_viewProj = glGetUniformLocation(m_program, "uViewProj");

        // 24 vertices (4 per face, each with its face's normal), 36 indices.
        std::vector<float> vertices;
        std::vector<unsigned short> indices;
        const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (int f = 0; f < 6; ++f) {
            // The other two axes follow in cyclic order: face 2 (+Y) has axis 1, u = 2 (Z) and v =
            // 0 (X).
            const int axis = f / 2, u = (axis + 1) % 3, v = (axis + 2) % 3;
            const float sign = n[f][axis];
            for (int k = 0; k < 4; ++k) {
                float p[3];
                p[axis] = 0.5f * sign;
                // Bit 0 of k picks the side along u and bit 1 along v, so corners 0 and 3 are
                // diagonal and the two triangles share that edge.
                p[u] = (k & 1) ? 0.5f : -0.5f;
                p[v] = (k & 2) ? 0.5f : -0.5f;
                vertices.insert(vertices.end(), {p[0], p[1], p[2], n[f][0], n[f][1], n[f][2]});
            }
            const auto b = static_cast<unsigned short>(f * 4);
            // Both faces of an axis use this same order, so seen from outside they wind opposite
            // ways; drawing relies on face culling being off.
            indices.insert(indices.end(), {b, static_cast<unsigned short>(b + 1),
                                           static_cast<unsigned short>(b + 3), b,
                                           static_cast<unsigned short>(b + 3),
                                           static_cast<unsigned short>(b + 2)});
        }
        std::vector<float> offsets;
        for (int i = 0; i < kCubes; ++i) // a field of cubes ahead of the camera, like a street
            offsets.insert(offsets.end(), {float(i % 10) * 2.0f - 9.0f, float((i / 10) % 2) * 1.5f,
                                           float(i / 20) * 6.0f + 4.0f});
        glGenVertexArrays(1, &m_vao);
        glBindVertexArray(m_vao);
        GLuint buffers[3];
        glGenBuffers(3, buffers);
        m_buffers = {buffers[0], buffers[1], buffers[2]};
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(offsets.size() * sizeof(float)), offsets.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(2);
        // Advances the offset once per instance; without it, each vertex would read its own offset
        // and the cubes would be torn apart.
        glVertexAttribDivisor(2, 1);
        // The vertex array records this binding, so it must stay bound until the indices are in
        // place.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned short)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        // GL errors are sticky, so one left pending by earlier code also makes Init fail here.
        if (glGetError() == GL_NO_ERROR) return true;
        error = "cube program: a GL error while setting up";
        return false;
    }

    ~CubeProgram() {
        // After a failed compile the other names are still 0, which GL's delete calls ignore.
        if (!m_program) return;
        glDeleteProgram(m_program);
        glDeleteVertexArrays(1, &m_vao);
        glDeleteBuffers(3, m_buffers.data());
    }

    // Height must not be zero, as it divides the aspect ratio. Depth test, program, viewport and
    // clear colour stay changed afterwards.
    void Draw(int width, int height) {
        glViewport(0, 0, width, height);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0.55f, 0.75f, 0.95f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(m_program);
        // A perspective camera above and behind the field, looking along +Z and down.
        const float aspect = float(width) / float(height), f = 1.0f / 0.52f, nearZ = 0.1f,
                    farZ = 500.0f;
        const float tilt = 0.42f, c = std::cos(tilt), s = std::sin(tilt);
        // The camera at (0, 5, -7); rows of the view are its right, up and forward axes.
        const float view[16] = {
            1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, -5 * c + 7 * s, 5 * s + 7 * c, 1};
        // Column by column, with w taken from +Z: a point at z = 0.1 lands at depth -1 and one at
        // 500 at +1.
        const float proj[16] = {f / aspect,
                                0,
                                0,
                                0,
                                0,
                                f,
                                0,
                                0,
                                0,
                                0,
                                (farZ + nearZ) / (farZ - nearZ),
                                1,
                                0,
                                0,
                                -2 * farZ * nearZ / (farZ - nearZ),
                                0};
        float viewProj[16];
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += proj[k * 4 + row] * view[col * 4 + k];
                viewProj[col * 4 + row] = sum;
            }
        glUniformMatrix4fv(m_viewProj, 1, GL_FALSE, viewProj);
        glBindVertexArray(m_vao);
        glDrawElementsInstanced(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr, kCubes);
        glBindVertexArray(0);
    }

private:
    GLuint m_program = 0;
    GLuint m_vao = 0;
    std::array<GLuint, 3> m_buffers{};
    GLint m_viewProj = -1;
};

} // namespace bench
