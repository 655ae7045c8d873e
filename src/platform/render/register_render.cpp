// Registers this module's component and asset types with the TypeRegistry.
#include "platform/render/render.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(ls::Camera)
LS_DEFINE_OBJECT(ls::Material)
LS_DEFINE_OBJECT(ls::MeshRenderer)
LS_DEFINE_OBJECT(ls::ParticleEffect)
LS_DEFINE_OBJECT(ls::RenderSettings)
LS_DEFINE_OBJECT(ls::SpriteRenderer)
LS_DEFINE_OBJECT(ls::TextLabel3D)
LS_DEFINE_OBJECT(ls::CameraNoise)
LS_DEFINE_OBJECT(ls::VirtualCamera)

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
