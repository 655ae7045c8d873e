/*
 * Works on the first entry of Materials alone, so further entries survive a material change and
 * never affect the colour.
 */
#include "platform/render/mesh_renderer.hpp"

namespace ls {

void MeshRenderer::SetMaterial(Material* material) {
    if (Materials.empty())
        Materials.emplace_back(material);
    else
        Materials.front() = Ref<Material>(material);
}

Color MeshRenderer::DrawColor() const {
    const Material* m = GetMaterial();
    return m ? m->MainColor : Color::White();
}

} // namespace ls
