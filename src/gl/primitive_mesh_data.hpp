#pragma once
// The unit primitives as triangle lists with one normal per face, so every facet is lit flat.
// Sizes follow render_frame.hpp: box 1x1x1, sphere and cylinder of diameter 1 and height 1,
// capsule of diameter 1 and height 2, plane 10x10 on XZ facing +Y, quad 1x1 on XY facing -Z.
// Triangles wind so that cross(b - a, c - a) points out of the face.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_frame.hpp"

namespace ls::gl {

struct MeshVertex {
    glm::vec3 Position;
    glm::vec3 Normal;
};

struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<uint16_t> Indices; // three per triangle
    bool Closed = true;            // closed shapes can drop their back faces
};

inline constexpr int PrimitiveMeshCount = 6;

// Round shapes come in coarser forms for when they cover few pixels: detail 0 is the full form,
// each level after it has fewer sides and rings. The other shapes are the same at every level.
inline constexpr int PrimitiveDetailCount = 3;

MeshData BuildPrimitiveMesh(PrimitiveMesh mesh, int detail = 0);

// The sides around a round shape's axis at that detail; 0 for the shapes that are not round.
int PrimitiveSides(PrimitiveMesh mesh, int detail);

// How far the facets of a round shape at that detail fall short of the round surface they stand
// for, at most, once its unit form is stretched by `axisScales` along its own axes (the lengths
// of a model matrix's first three columns); 0 for the shapes that are not round. A thin limb's
// outline is as true as its girth needs, however long the limb.
float PrimitiveFacetShortfall(PrimitiveMesh mesh, int detail, glm::vec3 axisScales);

} // namespace ls::gl
