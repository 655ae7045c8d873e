#pragma once
// Materials: the five shared materials a colour scheme recolours. Every mesh that names one of
// them changes with it, so a scheme never touches level objects one by one.

#include "platform/render/material.hpp"
#include "platform/scene/asset.hpp"

class Materials : public ls::Asset {
    LS_OBJECT(Materials, ls::Asset, "Materials")
public:
    ls::Ref<ls::Material> BordersMaterial;  // the ground beside the street: the surface colour
    ls::Ref<ls::Material> PlatformMaterial; // the road
    ls::Ref<ls::Material> SkyboxMaterial;   // the gradient sky
    ls::Ref<ls::Material> FootpathColor;    // a material, despite the name
    ls::Ref<ls::Material> Foot_outMaterial; // the kerb along the footpaths

    static void Reflect(ls::FieldTable<Materials>& t) {
        t.Field("BordersMaterial", &Materials::BordersMaterial)
            .Field("PlatformMaterial", &Materials::PlatformMaterial)
            .Field("SkyboxMaterial", &Materials::SkyboxMaterial)
            .Field("FootpathColor", &Materials::FootpathColor)
            .Field("Foot_outMaterial", &Materials::Foot_outMaterial);
    }
};
