/*
 * Collects everything one frame needs into a RenderFrame: the camera view and environment settings
 * first, then the drawables of each active renderer. Gather empties the frame it keeps, lets
 * GatherScene fill it and then runs the added passes on the same frame, so a pass can read or
 * extend what the scene put there.
 */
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
        // Reset explicitly, because this function may be handed a frame that still holds an
        // earlier scene's values.
        frame.fog = {};
        frame.sky = {};
        frame.light = {};
    }

    // Scene order, read from the World's registry: no search, no sort, no allocation once the
    // frame's vectors have grown.
    world.ForEachActive<MeshRenderer>([&](const MeshRenderer& r) {
        frame.meshes.push_back({r.Mesh, r.GetTransform().LocalToWorld(), r.DrawColor()});
    });

    world.ForEachActive<SpriteRenderer>([&](const SpriteRenderer& r) {
        if (r.Tint.a <= 0) return;
        frame.sprites.push_back({r.GetTransform().LocalToWorld(), r.Tint, r.Shape});
    });

    world.ForEachActive<ParticleEffect>(
        [&](const ParticleEffect& p) { p.Gather(frame.billboards); });

    world.ForEachActive<TextLabel3D>([&](const TextLabel3D& l) {
        if (l.Text.empty() || l.Tint.a <= 0) return;
        const Transform& t = l.GetTransform();
        // Only the position is passed on, not the rotation. The height follows the world y scale:
        // Size 0.5 under a scale of 2 gives 1.0.
        frame.texts.push_back({t.GetPosition(), l.Text, l.Size * t.GetLossyScale().y, l.Tint});
    });
}

const RenderFrame& RenderGather::Gather(World& world) {
    m_frame.Clear();
    GatherScene(world, m_frame);
    // A pass must not call AddPass here, since growing m_passes would invalidate this loop.
    for (const Pass& pass : m_passes)
        pass(world, m_frame);
    return m_frame;
}

} // namespace ls
