#pragma once
// MeshRenderer: draws one of the unit primitives (render_frame.hpp) with its object's
// LocalToWorld, in the main colour of its first material. Primitives have one surface, so
// further materials are kept (content may list them) but not drawn.

#include <vector>

#include "platform/render/material.hpp"
#include "platform/render/render_names.hpp"
#include "platform/scene/component.hpp"

namespace ls {

class MeshRenderer final : public Component {
    LS_OBJECT(MeshRenderer, Component, "MeshRenderer")
public:
    PrimitiveMesh Mesh = PrimitiveMesh::Box;
    std::vector<Ref<Material>> Materials;

    // The first material (nullptr when none or when it is gone) and its replacement.
    Material* GetMaterial() const { return Materials.empty() ? nullptr : Materials.front().Get(); }
    void SetMaterial(Material* material);
    // The colour drawn: the first material's main colour, white without one.
    Color DrawColor() const;

    static void Reflect(FieldTable<MeshRenderer>& t) {
        t.Field("Mesh", &MeshRenderer::Mesh).Field("Materials", &MeshRenderer::Materials);
    }
};

} // namespace ls
