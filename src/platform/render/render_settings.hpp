#pragma once
// RenderSettings: the scene's fog, sky and sun, as a component on one scene object. The first
// active one is what the frame uses; without one the RenderFrame defaults apply.
//
// The sky material's properties: "_SkyColor1" top, "_SkyExponent1", "_SkyColor2" horizon,
// "_SkyColor3" bottom, "_SkyExponent2"; absent ones keep the default gradient's values.

#include "platform/render/material.hpp"
#include "platform/render/render_frame.hpp"
#include "platform/scene/component.hpp"

namespace ls {

class RenderSettings final : public Component {
    LS_OBJECT(RenderSettings, Component, "RenderSettings")
public:
    bool Fog = true;
    Color FogColor = FogSettings{}.color;
    float FogStart = FogSettings{}.start;
    float FogEnd = FogSettings{}.end;
    Ref<Material> Skybox;
    glm::vec3 SunDirection = LightSettings{}.direction;
    Color SunColor = LightSettings{}.color;
    Color AmbientColor = LightSettings{}.ambient;

    // The first active RenderSettings of the world (World::Current() when none given).
    static RenderSettings* Find(World* world = nullptr);

    FogSettings GetFog() const { return {Fog, FogColor, FogStart, FogEnd}; }
    SkyGradient GetSky() const; // from Skybox, defaults without it
    LightSettings GetLight() const { return {SunDirection, SunColor, AmbientColor}; }

    static void Reflect(FieldTable<RenderSettings>& t) {
        t.Field("Fog", &RenderSettings::Fog)
            .Field("FogColor", &RenderSettings::FogColor)
            .Field("FogStart", &RenderSettings::FogStart)
            .Field("FogEnd", &RenderSettings::FogEnd)
            .Field("Skybox", &RenderSettings::Skybox)
            .Field("SunDirection", &RenderSettings::SunDirection)
            .Field("SunColor", &RenderSettings::SunColor)
            .Field("AmbientColor", &RenderSettings::AmbientColor);
    }
};

} // namespace ls
