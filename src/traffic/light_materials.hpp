#pragma once
// LightMaterials: the three lamp looks of a pedestrian light, shared by every light.

#include "platform/render/material.hpp"
#include "platform/scene/asset.hpp"

class LightMaterials : public ls::Asset {
    LS_OBJECT(LightMaterials, ls::Asset, "LightMaterials")
public:
    ls::Ref<ls::Material> Grey;  // lamp off
    ls::Ref<ls::Material> Green; // go lamp lit
    ls::Ref<ls::Material> Red;   // stop lamp lit

    static void Reflect(ls::FieldTable<LightMaterials>& t) {
        t.Field("Grey", &LightMaterials::Grey)
            .Field("Green", &LightMaterials::Green)
            .Field("Red", &LightMaterials::Red);
    }
};
