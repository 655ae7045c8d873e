#include "platform/render/render_gather.hpp"

#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_effect.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"

namespace ls {

void GatherScene(World& world, RenderFrame& frame) {
    const Camera* camera = Camera::Main(&world);
    frame.camera = camera ? camera->GetView() : CameraView{};

    if (const RenderSettings* settings = RenderSettings::Find(&world)) {
        frame.fog = settings->GetFog();
        frame.sky = settings->GetSky();
        frame.light = settings->GetLight();
    } else {
        frame.fog = {};
        frame.sky = {};
        frame.light = {};
    }

    for (const MeshRenderer* r : world.FindAllActive<MeshRenderer>())
        frame.meshes.push_back({r->Mesh, r->GetTransform().LocalToWorld(), r->DrawColor()});

    for (const SpriteRenderer* r : world.FindAllActive<SpriteRenderer>()) {
        if (r->Tint.a <= 0) continue;
        frame.sprites.push_back({r->GetTransform().LocalToWorld(), r->Tint, r->Shape});
    }

    for (const ParticleEffect* p : world.FindAllActive<ParticleEffect>())
        p->Gather(frame.billboards);

    for (const TextLabel3D* l : world.FindAllActive<TextLabel3D>()) {
        if (l->Text.empty() || l->Tint.a <= 0) continue;
        const Transform& t = l->GetTransform();
        frame.texts.push_back({t.GetPosition(), l->Text, l->Size * t.GetLossyScale().y, l->Tint});
    }
}

const RenderFrame& RenderGather::Gather(World& world) {
    m_frame.Clear();
    GatherScene(world, m_frame);
    for (const Pass& pass : m_passes)
        pass(world, m_frame);
    return m_frame;
}

} // namespace ls
