/*
 * Looks up the scene's settings component and converts its Skybox material to a gradient. Find
 * returns null without a world or an active component, so callers need their own defaults.
 */
#include "platform/render/render_settings.hpp"

#include "platform/scene/world.hpp"

namespace ls {

RenderSettings* RenderSettings::Find(World* world) {
    if (!world) world = World::Current();
    return world ? world->FindFirstActive<RenderSettings>() : nullptr;
}

SkyGradient RenderSettings::GetSky() const {
    SkyGradient sky;
    const Material* m = Skybox.Get();
    if (!m) return sky;
    // Each default doubles as the fallback argument.
    sky.top = m->GetColor("_SkyColor1", sky.top);
    sky.exponent1 = m->GetFloat("_SkyExponent1", sky.exponent1);
    sky.horizon = m->GetColor("_SkyColor2", sky.horizon);
    sky.bottom = m->GetColor("_SkyColor3", sky.bottom);
    sky.exponent2 = m->GetFloat("_SkyExponent2", sky.exponent2);
    return sky;
}

} // namespace ls
