#pragma once
// The UI's part of the RenderFrame: every active canvas in draw order, each element's Image as a
// UiRectDraw and its Text as a UiTextDraw, in canvas pixels after layout and scale (so pops and
// slides show). Add it to the frame's gather with  gather.AddPass(ls::GatherUi);

#include "platform/render/render_frame.hpp"
#include "platform/scene/world.hpp"

namespace ls {

void GatherUi(World& world, RenderFrame& frame);

} // namespace ls
