#include "gl/primitive_mesh_data.hpp"

#include <algorithm>
#include <cmath>

namespace ls::gl {

namespace {

constexpr float Pi = 3.14159265358979f;

// Adds a planar quad a-b-c-d (in order around it) with one face normal.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    const auto base = uint16_t(m.Vertices.size());
    for (const glm::vec3& p : {a, b, c, d})
        m.Vertices.push_back({p, normal});
    for (uint16_t i : {0, 1, 2, 0, 2, 3})
        m.Indices.push_back(uint16_t(base + i));
}

void AddTriangle(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    const auto base = uint16_t(m.Vertices.size());
    for (const glm::vec3& p : {a, b, c})
        m.Vertices.push_back({p, normal});
    for (uint16_t i : {0, 1, 2})
        m.Indices.push_back(uint16_t(base + i));
}

// A quad whose normal is taken from its corners; turned round if it faces `inward`.
void AddFacet(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < 1e-12f) n = glm::cross(c - a, d - a);
    if (glm::dot(n, n) < 1e-12f) return; // a facet squeezed to a line at a pole
    if (glm::dot(n, outward) < 0) {
        std::swap(b, d);
        n = -n;
    }
    // A facet that meets a pole in one corner is a triangle: its other half would have no area.
    const auto hasArea = [](glm::vec3 p, glm::vec3 q, glm::vec3 r) {
        const glm::vec3 x = glm::cross(q - p, r - p);
        return glm::dot(x, x) >= 1e-12f;
    };
    if (!hasArea(a, b, c)) return AddTriangle(m, a, c, d);
    if (!hasArea(a, c, d)) return AddTriangle(m, a, b, c);
    AddQuad(m, a, b, c, d, glm::normalize(n));
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    // For each axis, the face on the + side and the one on the - side.
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {1.0f, -1.0f}) {
            glm::vec3 n(0);
            n[axis] = s;
            glm::vec3 u(0), v(0);
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const glm::vec3 c = n * h;
            AddFacet(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

// A solid of revolution around Y: `profile` lists (radius, y) from bottom to top.
MeshData Revolve(const std::vector<glm::vec2>& profile, int segments) {
    MeshData m;
    auto at = [&](int ring, int seg) {
        const float angle = 2 * Pi * float(seg % segments) / float(segments);
        const glm::vec2 p = profile[size_t(ring)];
        return glm::vec3(p.x * std::cos(angle), p.y, p.x * std::sin(angle));
    };
    for (size_t ring = 0; ring + 1 < profile.size(); ++ring) {
        for (int seg = 0; seg < segments; ++seg) {
            const glm::vec3 a = at(int(ring), seg), b = at(int(ring), seg + 1);
            const glm::vec3 c = at(int(ring) + 1, seg + 1), d = at(int(ring) + 1, seg);
            const glm::vec3 mid = (a + b + c + d) * 0.25f;
            const float midY = (profile[ring].y + profile[ring + 1].y) * 0.5f;
            AddFacet(m, a, b, c, d, mid - glm::vec3(0, midY, 0));
        }
    }
    return m;
}

// Sides and rings of the round shapes at each detail level.
struct RoundDetail {
    int Segments, Rings;
};
constexpr RoundDetail SphereDetail[PrimitiveDetailCount] = {{12, 8}, {8, 6}, {6, 4}};
constexpr RoundDetail CapsuleDetail[PrimitiveDetailCount] = {{12, 4}, {8, 3}, {6, 2}};
constexpr int CylinderSegments[PrimitiveDetailCount] = {16, 10, 6};

MeshData Sphere(int detail) {
    const int rings = SphereDetail[detail].Rings, segments = SphereDetail[detail].Segments;
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float t = -Pi / 2 + Pi * float(i) / float(rings);
        profile.push_back({0.5f * std::cos(t), 0.5f * std::sin(t)});
    }
    profile.front().x = 0;
    profile.back().x = 0;
    return Revolve(profile, segments);
}

void AddCap(MeshData& m, float y, float radius, int segments, bool top) {
    const glm::vec3 centre(0, y, 0);
    for (int seg = 0; seg < segments; ++seg) {
        const float a0 = 2 * Pi * float(seg) / float(segments);
        const float a1 = 2 * Pi * float(seg + 1) / float(segments);
        const glm::vec3 p0(radius * std::cos(a0), y, radius * std::sin(a0));
        const glm::vec3 p1(radius * std::cos(a1), y, radius * std::sin(a1));
        if (top)
            AddTriangle(m, centre, p1, p0);
        else
            AddTriangle(m, centre, p0, p1);
    }
}

MeshData Cylinder(int detail) {
    const int segments = CylinderSegments[detail];
    MeshData m = Revolve({{0.5f, -0.5f}, {0.5f, 0.5f}}, segments);
    AddCap(m, 0.5f, 0.5f, segments, true);
    AddCap(m, -0.5f, 0.5f, segments, false);
    return m;
}

MeshData Capsule(int detail) {
    const int halfRings = CapsuleDetail[detail].Rings, segments = CapsuleDetail[detail].Segments;
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= halfRings; ++i) {
        const float t = -Pi / 2 + Pi / 2 * float(i) / float(halfRings);
        profile.push_back({0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t)});
    }
    for (int i = 0; i <= halfRings; ++i) {
        const float t = Pi / 2 * float(i) / float(halfRings);
        profile.push_back({0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    profile.front().x = 0;
    profile.back().x = 0;
    return Revolve(profile, segments);
}

MeshData Plane() {
    MeshData m;
    const float h = 5.0f;
    AddFacet(m, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
    m.Closed = false;
    return m;
}

MeshData Quad() {
    MeshData m;
    const float h = 0.5f;
    AddFacet(m, {-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1});
    m.Closed = false;
    return m;
}

} // namespace

int PrimitiveSides(PrimitiveMesh mesh, int detail) {
    detail = std::clamp(detail, 0, PrimitiveDetailCount - 1);
    switch (mesh) {
    case PrimitiveMesh::Sphere:
        return SphereDetail[detail].Segments;
    case PrimitiveMesh::Cylinder:
        return CylinderSegments[detail];
    case PrimitiveMesh::Capsule:
        return CapsuleDetail[detail].Segments;
    default:
        return 0;
    }
}

namespace {

// The fractions of the radius a round shape's facets fall short by, around its axis and along
// it, at each detail: worked out once, as a renderer asks for them for every shape it draws.
struct Sags {
    float Around[3][PrimitiveDetailCount], Along[3][PrimitiveDetailCount];
};
const Sags& RoundSags() {
    static const Sags sags = [] {
        // A chord across an arc of angle a lies 1 - cos(a / 2) of the radius inside it.
        const auto sag = [](float arc) { return 1.0f - std::cos(0.5f * arc); };
        Sags t{};
        for (int d = 0; d < PrimitiveDetailCount; ++d) {
            t.Around[0][d] = sag(2 * Pi / float(SphereDetail[d].Segments));
            t.Along[0][d] = sag(Pi / float(SphereDetail[d].Rings));
            t.Around[1][d] = sag(2 * Pi / float(CylinderSegments[d]));
            t.Along[1][d] = 0; // straight sides, flat caps
            t.Around[2][d] = sag(2 * Pi / float(CapsuleDetail[d].Segments));
            t.Along[2][d] = sag(0.5f * Pi / float(CapsuleDetail[d].Rings));
        }
        return t;
    }();
    return sags;
}

} // namespace

float PrimitiveFacetShortfall(PrimitiveMesh mesh, int detail, glm::vec3 axisScales) {
    detail = std::clamp(detail, 0, PrimitiveDetailCount - 1);
    const glm::vec3 s = glm::abs(axisScales);
    const float girth = 0.5f * std::max(s.x, s.z), whole = 0.5f * std::max({s.x, s.y, s.z});
    const Sags& sags = RoundSags();
    switch (mesh) {
    case PrimitiveMesh::Sphere:
        return whole * std::max(sags.Around[0][detail], sags.Along[0][detail]);
    case PrimitiveMesh::Cylinder: // only the girth is round
        return girth * sags.Around[1][detail];
    case PrimitiveMesh::Capsule: {
        // Round around the axis, and along it where the caps bend over. A cap's edges around
        // the axis also lean along it, by up to half their shortfall: that counts for a long one.
        const float around = sags.Around[2][detail];
        return std::max(girth * around, whole * std::max(sags.Along[2][detail], 0.5f * around));
    }
    default:
        return 0;
    }
}

MeshData BuildPrimitiveMesh(PrimitiveMesh mesh, int detail) {
    detail = std::clamp(detail, 0, PrimitiveDetailCount - 1);
    switch (mesh) {
    case PrimitiveMesh::Box:
        return Box();
    case PrimitiveMesh::Sphere:
        return Sphere(detail);
    case PrimitiveMesh::Cylinder:
        return Cylinder(detail);
    case PrimitiveMesh::Capsule:
        return Capsule(detail);
    case PrimitiveMesh::Plane:
        return Plane();
    case PrimitiveMesh::Quad:
        return Quad();
    }
    return Box();
}

} // namespace ls::gl
