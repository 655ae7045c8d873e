#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "gl/primitive_mesh_data.hpp"

namespace ls::gl {
namespace {

struct MeshCase {
    PrimitiveMesh Mesh;
    const char* Name;
    glm::vec3 Min, Max;
    bool Closed;
};

const MeshCase Cases[] = {
    {PrimitiveMesh::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Cylinder, "cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {PrimitiveMesh::Plane, "plane", {-5, 0, -5}, {5, 0, 5}, false},
    {PrimitiveMesh::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
};

// Every detail stays inside the unit size; the full one reaches it.
TEST(PrimitiveMeshData, UnitSizesAsTheFrameDescribes) {
    for (const MeshCase& c : Cases)
        for (int detail = 0; detail < PrimitiveDetailCount; ++detail) {
            SCOPED_TRACE(std::string(c.Name) + " detail " + std::to_string(detail));
            const MeshData m = BuildPrimitiveMesh(c.Mesh, detail);
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (const MeshVertex& v : m.Vertices) {
                lo = glm::min(lo, v.Position);
                hi = glm::max(hi, v.Position);
            }
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(lo[axis], c.Min[axis] - 1e-5f);
                EXPECT_LE(hi[axis], c.Max[axis] + 1e-5f);
                if (detail > 0) continue;
                // Round shapes touch their bounds only at facet corners, close enough at 12+
                // sides.
                EXPECT_NEAR(lo[axis], c.Min[axis], 0.02f);
                EXPECT_NEAR(hi[axis], c.Max[axis], 0.02f);
            }
            EXPECT_EQ(m.Closed, c.Closed);
            EXPECT_LT(m.Vertices.size(), 65536u);
            if (detail > 0 && PrimitiveSides(c.Mesh, 0) > 0) {
                EXPECT_LT(m.Indices.size(), BuildPrimitiveMesh(c.Mesh, detail - 1).Indices.size());
            }
        }
}

// Flat shading and back-face culling both rest on this: every triangle's corners share the
// face normal, the winding agrees with it, and on closed shapes it points away from the middle.
TEST(PrimitiveMeshData, FacesAreFlatAndWoundOutwards) {
    for (const MeshCase& c : Cases)
        for (int detail = 0; detail < PrimitiveDetailCount; ++detail) {
            SCOPED_TRACE(std::string(c.Name) + " detail " + std::to_string(detail));
            const MeshData m = BuildPrimitiveMesh(c.Mesh, detail);
            ASSERT_EQ(m.Indices.size() % 3, 0u);
            int faces = 0;
            for (size_t i = 0; i < m.Indices.size(); i += 3) {
                const MeshVertex& a = m.Vertices[m.Indices[i]];
                const MeshVertex& b = m.Vertices[m.Indices[i + 1]];
                const MeshVertex& d = m.Vertices[m.Indices[i + 2]];
                const glm::vec3 cross =
                    glm::cross(b.Position - a.Position, d.Position - a.Position);
                if (glm::length(cross) < 1e-7f) continue; // a sliver at a pole
                ++faces;
                EXPECT_NEAR(glm::length(a.Normal), 1.0f, 1e-4f);
                EXPECT_EQ(a.Normal, b.Normal);
                EXPECT_EQ(a.Normal, d.Normal);
                EXPECT_GT(glm::dot(glm::normalize(cross), a.Normal), 0.999f);
                if (m.Closed) {
                    const glm::vec3 centroid = (a.Position + b.Position + d.Position) / 3.0f;
                    EXPECT_GT(glm::dot(a.Normal, centroid), 0.0f);
                }
            }
            EXPECT_GT(faces, 0);
        }
    // Planes face up and quads face the default camera (looking along +Z).
    EXPECT_EQ(BuildPrimitiveMesh(PrimitiveMesh::Plane).Vertices[0].Normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(BuildPrimitiveMesh(PrimitiveMesh::Quad).Vertices[0].Normal, glm::vec3(0, 0, -1));
}

// The shortfall a round shape's facets are said to have holds at the middle of every edge (where
// an outline falls furthest inside the round one), stretched along the shape's own axes, and is
// not far above the worst of them.
TEST(PrimitiveMeshData, FacetShortfallBoundsTheEdgesOfEveryDetail) {
    const glm::vec3 scales[] = {{1, 1, 1},
                                {0.17f, 0.42f, 0.17f},
                                {0.15f, 3.2f, 0.15f},
                                {0.7f, 0.25f, 0.7f},
                                {0.46f, 0.26f, 0.3f}};
    for (PrimitiveMesh mesh :
         {PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule})
        for (int detail = 0; detail < PrimitiveDetailCount; ++detail)
            for (const glm::vec3& scale : scales) {
                SCOPED_TRACE(std::to_string(int(mesh)) + " detail " + std::to_string(detail) +
                             " scale " + std::to_string(scale.x) + "," + std::to_string(scale.y));
                const float bound = PrimitiveFacetShortfall(mesh, detail, scale);
                const MeshData m = BuildPrimitiveMesh(mesh, detail);
                // An edge between two triangles of one flat facet never shows as an outline.
                const auto corner = [&](size_t t, size_t k) {
                    return m.Vertices[m.Indices[t + k % 3]].Position;
                };
                const auto insideAFacet = [&](size_t t, glm::vec3 a, glm::vec3 b) {
                    for (size_t u = 0; u < m.Indices.size(); u += 3)
                        for (size_t k = 0; k < 3; ++k)
                            if (u != t && corner(u, k) == b && corner(u, k + 1) == a)
                                return m.Vertices[m.Indices[u]].Normal ==
                                       m.Vertices[m.Indices[t]].Normal;
                    return false;
                };
                float worst = 0;
                for (size_t t = 0; t < m.Indices.size(); t += 3)
                    for (size_t k = 0; k < 3; ++k) {
                        const glm::vec3 a = corner(t, k), b = corner(t, k + 1);
                        if (insideAFacet(t, a, b)) continue;
                        const glm::vec3 p = 0.5f * (a + b);
                        // The round surface straight out from the shape's core: its centre,
                        // its axis, or the segment between a capsule's two cap centres.
                        glm::vec3 core(0);
                        if (mesh != PrimitiveMesh::Sphere)
                            core.y = std::clamp(p.y, mesh == PrimitiveMesh::Capsule ? -0.5f : -1.0f,
                                                mesh == PrimitiveMesh::Capsule ? 0.5f : 1.0f);
                        const float out = glm::length(p - core);
                        if (mesh == PrimitiveMesh::Cylinder && out < 0.4f) continue; // on a cap
                        const glm::vec3 gap = (core + 0.5f * (p - core) / out - p) * scale;
                        worst = std::max(worst, glm::length(gap));
                    }
                EXPECT_LE(worst, bound * 1.0001f + 1e-6f);
                EXPECT_GE(worst, 0.4f * bound);
            }
    EXPECT_EQ(PrimitiveFacetShortfall(PrimitiveMesh::Box, 0, glm::vec3(1)), 0.0f);
}

} // namespace
} // namespace ls::gl
