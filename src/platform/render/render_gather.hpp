#pragma once
// RenderGather: fills a RenderFrame from the scene once per frame, in the World's render phase
// (after LateUpdate, so the camera has taken its virtual camera's result). Headless runs may add
// it too: tests and screenshots read the same frame the window draws.
//
//   GatherScene(world, frame)   camera, fog, sky and sun, meshes, sprites, particles, 3D labels
//   RenderGather::AddPass(fn)   more gathering after the scene's, in order added; the UI adds
//                               its own this way: gather.AddPass(ls::GatherUi) (platform/ui)
//   RenderGather::Frame()       the frame gathered last

#include <functional>
#include <vector>

#include "platform/render/render_frame.hpp"
#include "platform/scene/world.hpp"

namespace ls {

// Appends the scene's drawables to `frame` (which it does not clear) and sets its camera, fog,
// sky and light. Only active objects with enabled renderers are gathered.
void GatherScene(World& world, RenderFrame& frame);

class RenderGather final : public WorldSystem {
public:
    using Pass = std::function<void(World&, RenderFrame&)>;

    void AddPass(Pass pass) { m_passes.push_back(std::move(pass)); }
    // Clears the frame and gathers it now (OnRender does this every frame).
    const RenderFrame& Gather(World& world);
    const RenderFrame& Frame() const { return m_frame; }

    void OnRender(World& world) override { Gather(world); }

private:
    RenderFrame m_frame;
    std::vector<Pass> m_passes;
};

} // namespace ls
