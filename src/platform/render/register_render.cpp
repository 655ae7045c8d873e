// Registers this module's component and asset types with the TypeRegistry.
#include "platform/render/render.hpp"

namespace ls {

void RegisterRenderTypes() {
    auto& r = TypeRegistry::Global();
    r.Register(Material::StaticType());
    r.Register(MeshRenderer::StaticType());
    r.Register(SpriteRenderer::StaticType());
    r.Register(ParticleEffect::StaticType());
    r.Register(TextLabel3D::StaticType());
    r.Register(RenderSettings::StaticType());
    r.Register(Camera::StaticType());
    r.Register(VirtualCamera::StaticType());
    r.Register(CameraNoise::StaticType());
}

} // namespace ls
