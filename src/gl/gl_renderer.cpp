#include "gl/gl_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gl/gl_api.hpp"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "gl/camera_matrices.hpp"
#include "gl/canvas_mapping.hpp"
#include "gl/gl_shaders.hpp"
#include "gl/label_batch.hpp"
#include "gl/primitive_mesh_data.hpp"
#include "gl/ui_batch.hpp"

namespace ls::gl {

namespace {

struct MeshInstance {
    glm::mat4 Model;
    glm::vec4 Color;
};
struct SpriteInstance {
    glm::mat4 Model;
    glm::vec4 Color;
    float Shape;
};
struct BillboardInstance {
    glm::vec3 Position;
    glm::vec3 Velocity;
    glm::vec2 SizeStretch;
    glm::vec4 Color;
};

glm::vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
glm::vec3 ToVec3(const Color& c) {
    return {c.r, c.g, c.b};
}

// Radius of a sphere around each unit primitive's centre holding all of it (PrimitiveMesh
// order: box, sphere, cylinder, capsule, plane, quad).
constexpr float kBoundingRadius[] = {0.8661f, 0.5001f, 0.7072f, 1.0001f, 7.0711f, 0.7072f};
// Half the size of a box around each unit primitive, along its own axes. For a long flat piece
// of street (a kerb, a slab of ground) the box is much tighter than the sphere, which reaches
// into the view from well behind the camera.
constexpr glm::vec3 kHalfExtents[] = {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f},
                                      {0.5f, 1.0f, 0.5f}, {5.0f, 0.0f, 5.0f}, {0.5f, 0.5f, 0.0f}};

// The view volume's six planes, from the view-projection matrix, to leave out what cannot show:
// on a software rasteriser every vertex of a street behind the camera costs as if it showed.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4 m = glm::transpose(viewProjection); // rows of the matrix as columns
        const glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                     m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (int i = 0; i < 6; ++i) {
            const float length = glm::length(glm::vec3(planes[i]));
            m_planes[i] = length > 0 ? planes[i] / length : glm::vec4(0, 0, 0, 1);
        }
    }
    // False only when the sphere lies wholly outside one plane.
    bool MayShow(glm::vec3 centre, float radius) const {
        for (const glm::vec4& p : m_planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
    // False only when the box the model makes of these half extents lies wholly outside one
    // plane: how far the box reaches towards a plane is the sum of its three turned, scaled
    // half axes along the plane's normal.
    bool MayShow(const glm::mat4& model, glm::vec3 halfExtents) const {
        const glm::vec3 centre(model[3]);
        const glm::vec3 a = glm::vec3(model[0]) * halfExtents.x,
                        b = glm::vec3(model[1]) * halfExtents.y,
                        c = glm::vec3(model[2]) * halfExtents.z;
        for (const glm::vec4& p : m_planes) {
            const glm::vec3 n(p);
            const float reach =
                std::abs(glm::dot(n, a)) + std::abs(glm::dot(n, b)) + std::abs(glm::dot(n, c));
            if (glm::dot(n, centre) + p.w < -reach) return false;
        }
        return true;
    }

private:
    glm::vec4 m_planes[6];
};

// The lengths the model gives its shape's three axes. A unit sphere around the origin, scaled by
// the longest, holds the shape the model places.
glm::vec3 AxisScales(const glm::mat4& model) {
    return {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
            glm::length(glm::vec3(model[2]))};
}

// The distance from the camera past which the fog leaves nothing of a colour but its own (as
// the shaders' ApplyFog works it out).
float AllFog(const FogSettings& fog) {
    return fog.enabled ? fog.start + std::max(fog.end - fog.start, 1e-3f) : INFINITY;
}

// How finely a round shape is drawn: the coarsest form whose outline stays within a pixel and a
// half of the round one at the size it shows, and the coarsest of all where the fog has turned
// every pixel of it into the fog's colour (only its outline shows there). The shapes are faceted
// on purpose, so a head or a limb a few sides coarser keeps the look; on a software rasteriser
// every triangle that faces the camera costs the calling thread its setup and binning.
class DetailChooser {
public:
    DetailChooser(const CameraMatrices& camera, float viewportHeight, const FogSettings& fog)
        : m_pixelsAtUnitDistance(0.5f * viewportHeight / std::max(camera.TanHalfFov, 1e-6f)),
          m_allFog(AllFog(fog)) {}

    // `distance`: from the camera to the shape's centre; `axisScales`: the lengths the model
    // gives the shape's own axes.
    int For(PrimitiveMesh mesh, float distance, float bound, glm::vec3 axisScales) const {
        const int finest = PrimitiveSides(mesh, 0);
        if (finest == 0) return 0;
        if (distance - bound > m_allFog) return PrimitiveDetailCount - 1;
        if (distance <= bound) return 0;
        const float pixelsPerUnit = m_pixelsAtUnitDistance / distance;
        for (int detail = PrimitiveDetailCount - 1; detail > 0; --detail)
            if (PrimitiveFacetShortfall(mesh, detail, axisScales) * pixelsPerUnit <= kOutlinePixels)
                return detail;
        return 0;
    }

private:
    static constexpr float kOutlinePixels = 1.5f;
    float m_pixelsAtUnitDistance;
    float m_allFog;
};

// Past the fog's end a shape is all the fog's colour. Where the sky behind it is that colour
// too (the fog takes the horizon's colour), leaving it out changes no pixel by more than a
// rounding: on a software rasteriser that is most of a street's far end.
class FogHiding {
public:
    FogHiding(const CameraMatrices& camera, const FogSettings& fog, const SkyGradient& sky)
        : m_eye(camera.Position), m_allFog(AllFog(fog)),
          m_above(Matching(sky.horizon, sky.top, sky.exponent1, fog.color)),
          m_below(Matching(sky.horizon, sky.bottom, sky.exponent2, fog.color)) {}

    // `distance`: from the camera to `centre`.
    bool Hides(glm::vec3 centre, float distance, float bound) const {
        if (!(distance - bound > m_allFog)) return false;
        // The rays from the eye to the shape: the sines of their heights above the horizon span
        // [low, high] (the sines of the centre's height plus and minus the shape's half-angle).
        const float e = std::clamp((centre.y - m_eye.y) / distance, -1.0f, 1.0f);
        const float s = std::min(bound / distance, 1.0f);
        const float ce = std::sqrt(1 - e * e), cs = std::sqrt(1 - s * s);
        const float low = -e > cs ? -1.0f : e * cs - ce * s;
        const float high = e > cs ? 1.0f : e * cs + ce * s;
        // The sky's colour moves one way above the horizon and one way below it, so it is
        // furthest from the fog's at the ends of the range or at the horizon.
        return Matches(low) && Matches(high) && (low > 0 || high < 0 || Matches(0));
    }

private:
    static constexpr float kTolerance = 5.0f / 255.0f; // 2 %, less than a player can tell

    // Where the sky (as its shader works it out) is within the tolerance of the fog on one side
    // of the horizon: the sine of the height above or below it, from Low to High (none where
    // Low > High). There the sky is the horizon's colour mixed towards `far` by the weight
    // 1 - (1 - height)^exponent, which grows with the height: each channel matches over one
    // span of weights, and so over one span of heights.
    struct Span {
        float Low = 1, High = 0;
    };
    static Span Matching(Color horizon, Color far, float exponent, Color fog) {
        float w0 = 0, w1 = 1; // the weights that match
        const float h[3] = {horizon.r, horizon.g, horizon.b}, x[3] = {far.r, far.g, far.b},
                    f[3] = {fog.r, fog.g, fog.b};
        for (int c = 0; c < 3; ++c) {
            const float off = h[c] - f[c], slope = x[c] - h[c];
            if (std::abs(slope) < 1e-9f) {
                if (std::abs(off) > kTolerance) return {};
                continue;
            }
            const float a = (-kTolerance - off) / slope, b = (kTolerance - off) / slope;
            w0 = std::max(w0, std::min(a, b));
            w1 = std::min(w1, std::max(a, b));
        }
        if (w0 > w1) return {};
        exponent = std::max(exponent, 0.0f);
        if (exponent == 0) return w0 <= 0 ? Span{0, 1} : Span{}; // the weight is always 0
        // The height whose weight is w, with a hair of margin inside the span.
        const auto height = [&](float w) { return 1 - std::pow(1 - w, 1 / exponent); };
        constexpr float margin = 1e-5f;
        return {w0 <= 0 ? 0.0f : height(w0) + margin, w1 >= 1 ? 1.0f : height(w1) - margin};
    }
    bool Matches(float up) const {
        const Span& side = up >= 0 ? m_above : m_below;
        const float height = std::abs(up);
        return side.Low <= height && height <= side.High;
    }
    glm::vec3 m_eye;
    float m_allFog;
    Span m_above, m_below;
};

void* Offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

// Instance attributes are re-pointed for each draw, so all batches share one buffer and one
// upload per frame (base-instance drawing is not in GL 3.3 or ES 3.0).
void PointFloats(GLuint location, int count, size_t stride, size_t offset) {
    glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, GLsizei(stride), Offset(offset));
}

void EnableInstanced(GLuint first, GLuint count) {
    for (GLuint i = first; i < first + count; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
}

// The next mip level of a one-channel image: each texel the mean of the (up to) 2 x 2 it
// covers, as glGenerateMipmap's box filter gives for sizes that halve evenly.
void HalveR8(const std::vector<uint8_t>& src, int w, int h, std::vector<uint8_t>& dst) {
    const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    dst.assign(size_t(nw) * size_t(nh), 0);
    for (int y = 0; y < nh; ++y) {
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const auto at = [&](int px, int py) {
                return unsigned(src[size_t(py) * size_t(w) + size_t(px)]);
            };
            dst[size_t(y) * size_t(nw) + size_t(x)] =
                uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
        }
    }
}

// A primitive's corners shared by the facets that meet there, so a corner is shaded once, not
// once for every facet around it (a software rasteriser shades vertices on the calling thread).
// Each triangle ends on a corner that carries its facet's normal: the mesh shader lights a facet
// by the corner a flat output is taken from, the last. A facet that finds no free corner of its
// own gets a copy of one.
struct FacetVertex {
    glm::vec3 Position;
    glm::vec3 Normal;
};
struct WeldedMesh {
    std::vector<FacetVertex> Vertices;
    std::vector<uint16_t> Indices;
};
WeldedMesh Weld(const MeshData& data) {
    WeldedMesh out;
    std::vector<uint16_t> index(data.Vertices.size());
    std::vector<bool> hasNormal;
    for (size_t i = 0; i < data.Vertices.size(); ++i) {
        const glm::vec3 p = data.Vertices[i].Position;
        const auto found = std::find_if(out.Vertices.begin(), out.Vertices.end(),
                                        [&](const FacetVertex& v) { return v.Position == p; });
        index[i] = uint16_t(found - out.Vertices.begin());
        if (found == out.Vertices.end()) {
            out.Vertices.push_back({p, glm::vec3(0)});
            hasNormal.push_back(false);
        }
    }
    const auto sameFacet = [](glm::vec3 a, glm::vec3 b) { return glm::dot(a, b) > 0.9999f; };
    for (size_t t = 0; t + 2 < data.Indices.size(); t += 3) {
        const glm::vec3 normal = data.Vertices[data.Indices[t]].Normal;
        uint16_t corner[3];
        for (size_t k = 0; k < 3; ++k)
            corner[k] = index[data.Indices[t + k]];
        int last = -1;
        for (int k = 0; k < 3 && last < 0; ++k)
            if (hasNormal[corner[k]] && sameFacet(out.Vertices[corner[k]].Normal, normal)) last = k;
        for (int k = 0; k < 3 && last < 0; ++k)
            if (!hasNormal[corner[k]]) {
                hasNormal[corner[k]] = true;
                out.Vertices[corner[k]].Normal = normal;
                last = k;
            }
        if (last < 0) {
            out.Vertices.push_back({out.Vertices[corner[2]].Position, normal});
            hasNormal.push_back(true);
            corner[2] = uint16_t(out.Vertices.size() - 1);
            last = 2;
        }
        // Turned round, not reordered, so the winding stays.
        for (int k = 1; k <= 3; ++k)
            out.Indices.push_back(corner[(last + k) % 3]);
    }
    return out;
}

void Upload(GLuint buffer, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
}

} // namespace

struct GlRenderer::Impl {
    bool Es = false;
    FontAtlas Font;
    RenderStats Stats;

    GLuint MeshProgram = 0, SkyProgram = 0, QuadProgram = 0, LabelProgram = 0, UiProgram = 0;

    struct GpuMesh {
        GLuint Vao = 0, Vbo = 0, Ibo = 0;
        GLsizei IndexCount = 0;
        bool Closed = true;
    };
    // By primitive, then detail; only round primitives have more than one.
    std::array<GpuMesh, PrimitiveMeshCount * PrimitiveDetailCount> Meshes;
    GLuint MeshInstanceVbo = 0;
    GLuint SkyVao = 0;
    GLuint QuadVbo = 0; // unit quad corners for sprites and billboards
    GLuint QuadIbo = 0; // 0 1 2, 0 2 3 for as many quads as any batch needs
    size_t QuadIboQuads = 0;
    GLuint SpriteVao = 0, SpriteVbo = 0;
    GLuint BillboardVao = 0, BillboardVbo = 0;
    GLuint LabelVao = 0, LabelVbo = 0;
    GLuint UiVao = 0, UiVbo = 0;
    GLuint UiGlyphVao = 0; // the HUD's vertices read as the label shader's
    GLuint AtlasTexture = 0;

    // Per-frame scratch, kept to avoid allocating every frame.
    // (mesh x detail) x kind x mirrored. InFog holds the opaque shapes wholly past the fog's
    // end, all the fog's colour, which are drawn after the other opaque ones: see Draw.
    enum class MeshKind { Opaque, InFog, SeeThrough };
    static constexpr int MeshKinds = 3;
    static constexpr int BucketCount = PrimitiveMeshCount * PrimitiveDetailCount * MeshKinds * 2;
    static size_t BucketOf(size_t form, MeshKind kind, size_t mirrored) {
        return (form * MeshKinds + size_t(kind)) * 2 + mirrored;
    }
    float ViewportHeight = 1;
    std::array<std::vector<MeshInstance>, BucketCount> Buckets;
    std::vector<MeshInstance> MeshUpload;
    std::vector<SpriteInstance> SpriteUpload;
    std::vector<BillboardInstance> BillboardUpload;
    std::vector<LabelVertex> LabelVertices;
    std::vector<UiVertex> UiVertices;

    ~Impl();
    bool Init(std::string& error, const RendererOptions& options);
    bool CheckContext(std::string& error);
    bool CompilePrograms(std::string& error);
    void CreatePrimitiveMeshes();
    void CreateQuadBatches();
    void CreateVertexBatches();
    void UploadFontAtlas();
    void EnsureQuadIndices(size_t quads);
    void Draw(const RenderFrame& frame, int width, int height);

    void SetCommon(GLuint program, const RenderFrame& frame, const CameraMatrices& camera);
    void SortMeshes(const RenderFrame& frame, const CameraMatrices& camera);
    // The buckets of one kind, for the forms from `firstForm` to before `endForm`.
    void DrawMeshes(const RenderFrame& frame, const CameraMatrices& camera, MeshKind kind,
                    size_t firstForm = 0, size_t endForm = SIZE_MAX);
    void DrawSky(const RenderFrame& frame, const CameraMatrices& camera);
    void DrawSprites(const RenderFrame& frame, const CameraMatrices& camera);
    void DrawLabels(const RenderFrame& frame, const CameraMatrices& camera);
    void DrawBillboards(const RenderFrame& frame, const CameraMatrices& camera);
    void DrawUi(const RenderFrame& frame);
    void CountDraw(int& passCounter, int triangles) {
        ++passCounter;
        ++Stats.DrawCalls;
        Stats.Triangles += triangles;
    }
    size_t MeshBucketStart[BucketCount] = {};
};

GlRenderer::Impl::~Impl() {
    for (GpuMesh& m : Meshes) {
        glDeleteVertexArrays(1, &m.Vao);
        glDeleteBuffers(1, &m.Vbo);
        glDeleteBuffers(1, &m.Ibo);
    }
    const GLuint vaos[] = {SkyVao, SpriteVao, BillboardVao, LabelVao, UiVao, UiGlyphVao};
    const GLuint buffers[] = {MeshInstanceVbo, QuadVbo,  QuadIbo, SpriteVbo,
                              BillboardVbo,    LabelVbo, UiVbo};
    glDeleteVertexArrays(GLsizei(std::size(vaos)), vaos);
    glDeleteBuffers(GLsizei(std::size(buffers)), buffers);
    glDeleteTextures(1, &AtlasTexture);
    for (GLuint p : {MeshProgram, SkyProgram, QuadProgram, LabelProgram, UiProgram})
        if (p) glDeleteProgram(p);
}

bool GlRenderer::Impl::Init(std::string& error, const RendererOptions& options) {
    if (!CheckContext(error)) return false;
    if (options.Font && options.Font->IsLoaded())
        Font = std::move(*options.Font);
    else if (!Font.Load(options.FontPath, error))
        return false;
    if (!CompilePrograms(error)) return false;
    glGenBuffers(1, &QuadIbo);
    EnsureQuadIndices(256);
    CreatePrimitiveMeshes();
    CreateQuadBatches();
    CreateVertexBatches();
    UploadFontAtlas();

    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        error = "renderer: GL error " + std::to_string(glError) + " while setting up";
        return false;
    }
    return true;
}

bool GlRenderer::Impl::CheckContext(std::string& error) {
    Es = ContextIsEs();
    const int version = ContextVersion();
    if (version >= (Es ? 30 : 33)) return true;
    error = std::string("renderer: needs OpenGL ") + (Es ? "ES 3.0" : "3.3") +
            ", the context has " + std::to_string(version / 10) + "." +
            std::to_string(version % 10);
    return false;
}

bool GlRenderer::Impl::CompilePrograms(std::string& error) {
    struct Want {
        GLuint* Program;
        const ShaderSource& Source;
    };
    for (const Want& w : {Want{&MeshProgram, MeshShader()}, Want{&SkyProgram, SkyShader()},
                          Want{&QuadProgram, QuadShader()}, Want{&LabelProgram, LabelShader()},
                          Want{&UiProgram, UiShader()}}) {
        *w.Program = CompileProgram(w.Source, Es, error);
        if (!*w.Program) return false;
    }
    return true;
}

// One vertex and index buffer per primitive; the instance attributes come from one shared buffer.
void GlRenderer::Impl::CreatePrimitiveMeshes() {
    glGenBuffers(1, &MeshInstanceVbo);
    for (size_t i = 0; i < Meshes.size(); ++i) {
        const auto mesh = PrimitiveMesh(i / PrimitiveDetailCount);
        const int detail = int(i % PrimitiveDetailCount);
        if (detail > 0 && PrimitiveSides(mesh, 0) == 0) continue;
        const MeshData data = BuildPrimitiveMesh(mesh, detail);
        const WeldedMesh welded = Weld(data);
        GpuMesh& m = Meshes[i];
        m.IndexCount = GLsizei(welded.Indices.size());
        m.Closed = data.Closed;
        glGenVertexArrays(1, &m.Vao);
        glBindVertexArray(m.Vao);
        glGenBuffers(1, &m.Vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.Vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(welded.Vertices.size() * sizeof(FacetVertex)),
                     welded.Vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        PointFloats(0, 3, sizeof(FacetVertex), offsetof(FacetVertex, Position));
        glEnableVertexAttribArray(1);
        PointFloats(1, 3, sizeof(FacetVertex), offsetof(FacetVertex, Normal));
        glGenBuffers(1, &m.Ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.Ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(welded.Indices.size() * sizeof(uint16_t)),
                     welded.Indices.data(), GL_STATIC_DRAW);
        EnableInstanced(2, 5);
    }
    glGenVertexArrays(1, &SkyVao);
}

// Sprites and billboards: instances over the shared unit quad, drawn by the quad shader (a
// sprite's attributes are at 2 to 7, a particle's colour at 6 and the rest at 8 to 10).
void GlRenderer::Impl::CreateQuadBatches() {
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenBuffers(1, &QuadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, QuadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    auto makeQuadVao = [&](GLuint& vao, GLuint& vbo) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, QuadVbo);
        glEnableVertexAttribArray(0);
        PointFloats(0, 2, 2 * sizeof(float), 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, QuadIbo);
        glGenBuffers(1, &vbo);
    };
    makeQuadVao(SpriteVao, SpriteVbo);
    EnableInstanced(2, 6);
    makeQuadVao(BillboardVao, BillboardVbo);
    EnableInstanced(6, 1);
    EnableInstanced(8, 3);
}

// 3D labels and the HUD: four written vertices per quad, indexed by the shared quad indices.
void GlRenderer::Impl::CreateVertexBatches() {
    // A vertex array over `vbo` (made here unless another array already reads it).
    auto makeVertexVao = [&](GLuint& vao, GLuint& vbo) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        if (!vbo) glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, QuadIbo);
    };
    makeVertexVao(LabelVao, LabelVbo);
    for (GLuint i = 0; i < 4; ++i)
        glEnableVertexAttribArray(i);
    PointFloats(0, 3, sizeof(LabelVertex), offsetof(LabelVertex, Position));
    PointFloats(1, 2, sizeof(LabelVertex), offsetof(LabelVertex, Uv));
    PointFloats(2, 4, sizeof(LabelVertex), offsetof(LabelVertex, Color));
    PointFloats(3, 1, sizeof(LabelVertex), offsetof(LabelVertex, Kind));
    // The HUD's vertices: position, local (the atlas uv for a letter), colour, then the shape for
    // the ui shader, and the kind last. The label shader reads the letters without the shape
    // (a position without depth).
    auto pointUiVertices = [](bool withShape) {
        const GLuint kind = withShape ? 4 : 3;
        for (GLuint i = 0; i <= kind; ++i)
            glEnableVertexAttribArray(i);
        PointFloats(0, 2, sizeof(UiVertex), offsetof(UiVertex, Position));
        PointFloats(1, 2, sizeof(UiVertex), offsetof(UiVertex, Local));
        PointFloats(2, 4, sizeof(UiVertex), offsetof(UiVertex, Color));
        if (withShape) PointFloats(3, 4, sizeof(UiVertex), offsetof(UiVertex, Shape));
        PointFloats(kind, 1, sizeof(UiVertex), offsetof(UiVertex, Kind));
    };
    makeVertexVao(UiVao, UiVbo);
    pointUiVertices(true);
    makeVertexVao(UiGlyphVao, UiVbo);
    pointUiVertices(false);
    glBindVertexArray(0);
}

void GlRenderer::Impl::UploadFontAtlas() {
    glGenTextures(1, &AtlasTexture);
    glBindTexture(GL_TEXTURE_2D, AtlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The smaller levels are averaged here rather than by glGenerateMipmap: a software
    // rasteriser makes that a draw of its own, with a shader to build first.
    std::vector<uint8_t> level = Font.TakePixels(); // the texture is the only copy kept
    std::vector<uint8_t> next;
    int w = Font.AtlasWidth(), h = Font.AtlasHeight();
    for (GLint mip = 0;; ++mip) {
        glTexImage2D(GL_TEXTURE_2D, mip, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
        if (w == 1 && h == 1) break;
        HalveR8(level, w, h, next);
        level.swap(next);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlRenderer::Impl::EnsureQuadIndices(size_t quads) {
    if (quads <= QuadIboQuads) return;
    size_t count = std::max<size_t>(QuadIboQuads, 256);
    while (count < quads)
        count *= 2;
    std::vector<uint32_t> indices(count * 6);
    for (size_t q = 0; q < count; ++q) {
        const auto base = uint32_t(q * 4);
        const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(quad, quad + 6, indices.begin() + std::ptrdiff_t(q * 6));
    }
    // Unbinding the VAO first keeps this upload from rebinding some VAO's index buffer.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, QuadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    QuadIboQuads = count;
}

void GlRenderer::Impl::SetCommon(GLuint program, const RenderFrame& frame,
                                 const CameraMatrices& camera) {
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(camera.ViewProjection));
    glUniform3fv(glGetUniformLocation(program, "uCameraPos"), 1, glm::value_ptr(camera.Position));
    const FogSettings& fog = frame.fog;
    const float span = std::max(fog.end - fog.start, 1e-3f);
    glUniform3f(glGetUniformLocation(program, "uFog"), fog.start, 1.0f / span,
                fog.enabled ? 1.0f : 0.0f);
    glUniform3f(glGetUniformLocation(program, "uFogColor"), fog.color.r, fog.color.g, fog.color.b);
}

// Each mesh into its bucket, once for every pass, all buckets into the instance buffer, and the
// mesh program's uniforms.
void GlRenderer::Impl::SortMeshes(const RenderFrame& frame, const CameraMatrices& camera) {
    for (auto& b : Buckets)
        b.clear();
    const Frustum frustum(camera.ViewProjection);
    const DetailChooser detail(camera, ViewportHeight, frame.fog);
    const FogHiding fogHiding(camera, frame.fog, frame.sky);
    const float allFog = AllFog(frame.fog);
    for (const MeshDraw& d : frame.meshes) {
        if (d.color.a <= 0) continue;
        const auto mesh = size_t(d.mesh);
        if (mesh >= size_t(PrimitiveMeshCount)) continue;
        const glm::vec3 centre(d.model[3]);
        const glm::vec3 axes = AxisScales(d.model);
        const float scale = std::max({axes.x, axes.y, axes.z});
        const float bound = kBoundingRadius[mesh] * scale;
        if (!frustum.MayShow(centre, bound) || !frustum.MayShow(d.model, kHalfExtents[mesh])) {
            ++Stats.MeshesCulled;
            continue;
        }
        const float distance = glm::length(centre - camera.Position);
        if (fogHiding.Hides(centre, distance, bound)) {
            ++Stats.MeshesInFog;
            continue;
        }
        const size_t form =
            mesh * PrimitiveDetailCount + size_t(detail.For(d.mesh, distance, bound, axes));
        const float det = glm::determinant(glm::mat3(d.model));
        const MeshKind kind = d.color.a < 1.0f            ? MeshKind::SeeThrough
                              : distance - bound > allFog ? MeshKind::InFog
                                                          : MeshKind::Opaque;
        Buckets[BucketOf(form, kind, det < 0 ? 1 : 0)].push_back({d.model, ToVec4(d.color)});
    }
    const glm::vec3 eye = camera.Position;
    for (size_t form = 0; form < Meshes.size(); ++form)
        for (size_t mirrored = 0; mirrored < 2; ++mirrored) {
            auto& list = Buckets[BucketOf(form, MeshKind::SeeThrough, mirrored)];
            std::sort(list.begin(), list.end(), [&](const MeshInstance& x, const MeshInstance& y) {
                const glm::vec3 px(x.Model[3]), py(y.Model[3]);
                return glm::dot(px - eye, px - eye) > glm::dot(py - eye, py - eye);
            });
        }
    MeshUpload.clear();
    for (size_t b = 0; b < Buckets.size(); ++b) {
        MeshBucketStart[b] = MeshUpload.size();
        MeshUpload.insert(MeshUpload.end(), Buckets[b].begin(), Buckets[b].end());
    }
    if (MeshUpload.empty()) return;
    Upload(MeshInstanceVbo, MeshUpload.data(), MeshUpload.size() * sizeof(MeshInstance));

    // The mesh program's uniforms, for every pass of the frame.
    SetCommon(MeshProgram, frame, camera);
    glm::vec3 lightDir = frame.light.direction;
    lightDir =
        glm::dot(lightDir, lightDir) > 1e-12f ? glm::normalize(lightDir) : glm::vec3(0, -1, 0);
    glUniform3fv(glGetUniformLocation(MeshProgram, "uLightDir"), 1, glm::value_ptr(lightDir));
    const glm::vec3 lightColor = ToVec3(frame.light.color), ambient = ToVec3(frame.light.ambient);
    glUniform3fv(glGetUniformLocation(MeshProgram, "uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(glGetUniformLocation(MeshProgram, "uAmbient"), 1, glm::value_ptr(ambient));
}

void GlRenderer::Impl::DrawMeshes(const RenderFrame& frame, const CameraMatrices& camera,
                                  MeshKind kind, size_t firstForm, size_t endForm) {
    endForm = std::min(endForm, Meshes.size());
    size_t instances = 0;
    for (size_t form = firstForm; form < endForm; ++form)
        instances +=
            Buckets[BucketOf(form, kind, 0)].size() + Buckets[BucketOf(form, kind, 1)].size();
    if (instances == 0) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    if (kind == MeshKind::SeeThrough) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glUseProgram(MeshProgram); // its uniforms are set once a frame, by SortMeshes
    glBindBuffer(GL_ARRAY_BUFFER, MeshInstanceVbo);
    for (size_t form = firstForm; form < endForm; ++form) {
        const GpuMesh& gpu = Meshes[form];
        for (size_t mirrored = 0; mirrored < 2; ++mirrored) {
            const size_t bucket = BucketOf(form, kind, mirrored);
            const auto count = GLsizei(Buckets[bucket].size());
            if (count == 0) continue;
            glBindVertexArray(gpu.Vao);
            const size_t base = MeshBucketStart[bucket] * sizeof(MeshInstance);
            for (GLuint c = 0; c < 4; ++c)
                PointFloats(2 + c, 4, sizeof(MeshInstance),
                            base + offsetof(MeshInstance, Model) + c * sizeof(glm::vec4));
            PointFloats(6, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, Color));
            if (gpu.Closed)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            // Our triangles wind clockwise on screen seen from outside; a mirroring matrix
            // turns that round.
            glFrontFace(mirrored ? GL_CCW : GL_CW);
            glDrawElementsInstanced(GL_TRIANGLES, gpu.IndexCount, GL_UNSIGNED_SHORT, nullptr,
                                    count);
            CountDraw(Stats.MeshDrawCalls, gpu.IndexCount / 3 * count);
            Stats.MeshInstances += count;
        }
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void GlRenderer::Impl::DrawSky(const RenderFrame& frame, const CameraMatrices& camera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(SkyProgram);
    const glm::vec3 right = camera.Right * camera.TanHalfFov * camera.Aspect;
    const glm::vec3 up = camera.Up * camera.TanHalfFov;
    glUniform3fv(glGetUniformLocation(SkyProgram, "uRight"), 1, glm::value_ptr(right));
    glUniform3fv(glGetUniformLocation(SkyProgram, "uUp"), 1, glm::value_ptr(up));
    glUniform3fv(glGetUniformLocation(SkyProgram, "uForward"), 1, glm::value_ptr(camera.Forward));
    const SkyGradient& sky = frame.sky;
    glUniform3f(glGetUniformLocation(SkyProgram, "uTop"), sky.top.r, sky.top.g, sky.top.b);
    glUniform3f(glGetUniformLocation(SkyProgram, "uHorizon"), sky.horizon.r, sky.horizon.g,
                sky.horizon.b);
    glUniform3f(glGetUniformLocation(SkyProgram, "uBottom"), sky.bottom.r, sky.bottom.g,
                sky.bottom.b);
    glUniform2f(glGetUniformLocation(SkyProgram, "uExponents"), std::max(sky.exponent1, 0.0f),
                std::max(sky.exponent2, 0.0f));
    glBindVertexArray(SkyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    CountDraw(Stats.SkyDrawCalls, 1);
    glDepthFunc(GL_LESS);
}

void GlRenderer::Impl::DrawSprites(const RenderFrame& frame, const CameraMatrices& camera) {
    SpriteUpload.clear();
    for (const SpriteDraw& s : frame.sprites)
        if (s.color.a > 0) SpriteUpload.push_back({s.model, ToVec4(s.color), float(s.shape)});
    if (SpriteUpload.empty()) return;
    const glm::vec3 eye = camera.Position;
    std::sort(SpriteUpload.begin(), SpriteUpload.end(),
              [&](const SpriteInstance& a, const SpriteInstance& b) {
                  const glm::vec3 pa(a.Model[3]), pb(b.Model[3]);
                  return glm::dot(pa - eye, pa - eye) > glm::dot(pb - eye, pb - eye);
              });
    Upload(SpriteVbo, SpriteUpload.data(), SpriteUpload.size() * sizeof(SpriteInstance));
    EnsureQuadIndices(1);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Footprints lie on the ground they mark; pull them towards the camera so they win.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    SetCommon(QuadProgram, frame, camera);
    glUniform1i(glGetUniformLocation(QuadProgram, "uParticles"), 0);
    glBindVertexArray(SpriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, SpriteVbo);
    for (GLuint c = 0; c < 4; ++c)
        PointFloats(2 + c, 4, sizeof(SpriteInstance),
                    offsetof(SpriteInstance, Model) + c * sizeof(glm::vec4));
    PointFloats(6, 4, sizeof(SpriteInstance), offsetof(SpriteInstance, Color));
    PointFloats(7, 1, sizeof(SpriteInstance), offsetof(SpriteInstance, Shape));
    const auto count = GLsizei(SpriteUpload.size());
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, count);
    CountDraw(Stats.SpriteDrawCalls, 2 * count);
    Stats.Sprites += count;
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::Impl::DrawLabels(const RenderFrame& frame, const CameraMatrices& camera) {
    LabelVertices.clear();
    const int quads = BuildLabelBatch(frame.texts, Font, camera, LabelVertices);
    if (quads == 0) return;
    EnsureQuadIndices(size_t(quads));
    Upload(LabelVbo, LabelVertices.data(), LabelVertices.size() * sizeof(LabelVertex));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    SetCommon(LabelProgram, frame, camera);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, AtlasTexture);
    glUniform1i(glGetUniformLocation(LabelProgram, "uAtlas"), 0);
    glBindVertexArray(LabelVao);
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
    CountDraw(Stats.LabelDrawCalls, quads * 2);
    Stats.LabelGlyphs += quads;
}

void GlRenderer::Impl::DrawBillboards(const RenderFrame& frame, const CameraMatrices& camera) {
    BillboardUpload.clear();
    for (const BillboardDraw& b : frame.billboards)
        if (b.color.a > 0 && b.size > 0)
            BillboardUpload.push_back(
                {b.position, b.velocity, {b.size, b.stretch}, ToVec4(b.color)});
    if (BillboardUpload.empty()) return;
    const glm::vec3 eye = camera.Position;
    std::sort(BillboardUpload.begin(), BillboardUpload.end(),
              [&](const BillboardInstance& a, const BillboardInstance& b) {
                  return glm::dot(a.Position - eye, a.Position - eye) >
                         glm::dot(b.Position - eye, b.Position - eye);
              });
    Upload(BillboardVbo, BillboardUpload.data(),
           BillboardUpload.size() * sizeof(BillboardInstance));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    SetCommon(QuadProgram, frame, camera);
    glUniform1i(glGetUniformLocation(QuadProgram, "uParticles"), 1);
    glUniform3fv(glGetUniformLocation(QuadProgram, "uCameraRight"), 1,
                 glm::value_ptr(camera.Right));
    glUniform3fv(glGetUniformLocation(QuadProgram, "uCameraUp"), 1, glm::value_ptr(camera.Up));
    glBindVertexArray(BillboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, BillboardVbo);
    PointFloats(8, 3, sizeof(BillboardInstance), offsetof(BillboardInstance, Position));
    PointFloats(9, 3, sizeof(BillboardInstance), offsetof(BillboardInstance, Velocity));
    PointFloats(10, 2, sizeof(BillboardInstance), offsetof(BillboardInstance, SizeStretch));
    PointFloats(6, 4, sizeof(BillboardInstance), offsetof(BillboardInstance, Color));
    const auto count = GLsizei(BillboardUpload.size());
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, count);
    CountDraw(Stats.BillboardDrawCalls, 2 * count);
    Stats.Billboards += count;
}

void GlRenderer::Impl::DrawUi(const RenderFrame& frame) {
    UiVertices.clear();
    const UiBatchCounts counts = BuildUiBatch(frame, Font, UiVertices);
    if (UiVertices.empty()) return;
    const size_t quads = UiVertices.size() / 4;
    EnsureQuadIndices(quads);
    Upload(UiVbo, UiVertices.data(), UiVertices.size() * sizeof(UiVertex));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The letters go through the label shader: canvas pixels (y down) to clip space (y up),
    // with no fog. Each program's uniforms are set once for all of its runs.
    glUseProgram(LabelProgram);
    const glm::vec2 canvas = glm::max(frame.canvasSize, glm::vec2(1e-6f));
    const glm::mat4 toClip(2.0f / canvas.x, 0, 0, 0, 0, -2.0f / canvas.y, 0, 0, 0, 0, 1, 0, -1, 1,
                           0, 1);
    glUniformMatrix4fv(glGetUniformLocation(LabelProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(toClip));
    glUniform3f(glGetUniformLocation(LabelProgram, "uFog"), 0, 1, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, AtlasTexture);
    glUniform1i(glGetUniformLocation(LabelProgram, "uAtlas"), 0);
    glUseProgram(UiProgram);
    glUniform2f(glGetUniformLocation(UiProgram, "uCanvasSize"), frame.canvasSize.x,
                frame.canvasSize.y);
    // In list order, a draw for each run of shapes or of letters: only the letters' pixels
    // sample the atlas.
    const auto isGlyph = [&](size_t quad) {
        return UiVertices[quad * 4].Kind >= float(UiQuadKind::Glyph);
    };
    for (size_t first = 0; first < quads;) {
        const bool glyphs = isGlyph(first);
        size_t end = first + 1;
        while (end < quads && isGlyph(end) == glyphs)
            ++end;
        glUseProgram(glyphs ? LabelProgram : UiProgram);
        glBindVertexArray(glyphs ? UiGlyphVao : UiVao);
        glDrawElements(GL_TRIANGLES, GLsizei((end - first) * 6), GL_UNSIGNED_INT,
                       Offset(first * 6 * sizeof(uint32_t)));
        CountDraw(Stats.UiDrawCalls, int(end - first) * 2);
        first = end;
    }
    Stats.UiRects += counts.Rects;
    Stats.UiGlyphs += counts.Glyphs;
}

void GlRenderer::Impl::Draw(const RenderFrame& frame, int width, int height) {
    Stats = {};
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, std::max(width, 0), std::max(height, 0));
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    SetClearDepthFar(Es);
    glClearStencil(0);
    // The stencil too, though nothing uses it: a depth buffer that shares its words with the
    // stencil is then filled whole instead of read, masked and written back pixel by pixel.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const CanvasMapping mapping = MapCanvas(frame.canvasSize, {width, height});
    if (mapping.Viewport.z <= 0 || mapping.Viewport.w <= 0) return;
    glViewport(mapping.Viewport.x, mapping.Viewport.y, mapping.Viewport.z, mapping.Viewport.w);
    ViewportHeight = float(mapping.Viewport.w);

    const CameraMatrices camera =
        ComputeCamera(frame.camera, float(mapping.Viewport.z) / float(mapping.Viewport.w));
    SortMeshes(frame, camera);
    // The opaque boxes are a street's ground, paths and buildings, and with the sky they are
    // most of the frame's pixels. A software rasteriser only starts on a frame's pixels when it
    // is flushed, so they are handed to its threads first, to fill while this thread sets up the
    // rest (figures, the far street, HUD); a GPU's driver only sends its commands a little
    // early. The sky writes no depth, so an opaque shape drawn after it still covers it. The
    // shapes wholly past the fog's end come last of the opaque ones: on a long street they are
    // half the shapes but few of the pixels. They are all the fog's colour, and a nearer shape
    // covers them by its depth whichever is drawn first.
    const size_t afterBoxes = (size_t(PrimitiveMesh::Box) + 1) * PrimitiveDetailCount;
    DrawMeshes(frame, camera, MeshKind::Opaque, 0, afterBoxes);
    DrawSky(frame, camera);
    glFlush();
    DrawMeshes(frame, camera, MeshKind::Opaque, afterBoxes);
    DrawMeshes(frame, camera, MeshKind::InFog);
    DrawMeshes(frame, camera, MeshKind::SeeThrough);
    DrawSprites(frame, camera);
    DrawLabels(frame, camera);
    DrawBillboards(frame, camera);
    DrawUi(frame);

    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, width, height);
}

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string& error, const RendererOptions& options) {
    auto impl = std::make_unique<Impl>();
    if (!impl->Init(error, options)) return false;
    m_impl = std::move(impl);
    return true;
}

void GlRenderer::Draw(const RenderFrame& frame, int width, int height) {
    if (m_impl) m_impl->Draw(frame, width, height);
}

void GlRenderer::WarmUp(int width, int height) {
    if (!m_impl) return;
    RenderFrame frame;
    // One of each primitive in front of the default camera, opaque and see-through, plain and
    // mirrored; a footprint, a particle, a label and the HUD's rectangles and text.
    for (int mesh = 0; mesh < PrimitiveMeshCount; ++mesh)
        for (int kind = 0; kind < 4; ++kind) {
            MeshDraw d;
            d.mesh = PrimitiveMesh(mesh);
            const glm::vec3 at(float(mesh) - 2.5f, 4.0f, 6.0f + float(kind));
            d.model = glm::scale(glm::translate(glm::mat4(1), at),
                                 glm::vec3(kind % 2 ? -0.2f : 0.2f, 0.2f, 0.2f));
            d.color = Color{0.5f, 0.5f, 0.5f, kind < 2 ? 1.0f : 0.5f};
            frame.meshes.push_back(d);
        }
    frame.sprites.push_back({glm::translate(glm::mat4(1), glm::vec3(0, 4, 6)), Color{1, 1, 1, 0.5f},
                             SpriteShape::Footprint});
    frame.billboards.push_back({glm::vec3(0, 4, 6), glm::vec3(0), 0.1f, 0.0f, Color{1, 1, 1}});
    frame.texts.push_back({glm::vec3(0, 4, 6), "1", 0.5f, Color{1, 1, 1}});
    for (UiShape shape : {UiShape::Rect, UiShape::RoundedRect}) {
        frame.ui.push_back({UiItem::Rect, uint32_t(frame.uiRects.size())});
        frame.uiRects.push_back({{100, 100}, {50, 50}, 0, Color{1, 1, 1, 0.5f}, 1.0f, shape});
    }
    frame.ui.push_back({UiItem::Text, 0});
    frame.uiTexts.push_back({{100, 100}, {200, 60}, 40, "1", Color{1, 1, 1}});
    m_impl->Draw(frame, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    SetClearDepthFar(m_impl->Es);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_impl->Stats = {};
}

RenderStats GlRenderer::LastStats() const {
    return m_impl ? m_impl->Stats : RenderStats{};
}

const FontAtlas& GlRenderer::Font() const {
    static const FontAtlas empty;
    return m_impl ? m_impl->Font : empty;
}

} // namespace ls::gl
