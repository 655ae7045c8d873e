#pragma once
// ColorScheme: one look of a level (ground, footpath, kerb, road, sky gradient and fog), kept by
// value in the ColorSchemescontainer asset.

#include "platform/scene/reflect.hpp"

struct SkyboxColors {
    ls::Color TopColor = ls::Color::White();
    float TopColorStrength = 0; // "_SkyExponent1" of the sky material
    ls::Color HorizonColor = ls::Color::White();
    ls::Color BottomColor = ls::Color::White();
    float BottomColorStrenght = 0; // "_SkyExponent2" of the sky material

    static void Reflect(ls::FieldTable<SkyboxColors>& t) {
        t.Field("TopColor", &SkyboxColors::TopColor)
            .Field("TopColorStrength", &SkyboxColors::TopColorStrength)
            .Field("HorizonColor", &SkyboxColors::HorizonColor)
            .Field("BottomColor", &SkyboxColors::BottomColor)
            .Field("BottomColorStrenght", &SkyboxColors::BottomColorStrenght);
    }
};

// Linear fog distances; authors pick the start from 0..50 and the end from 20..100.
struct FogVar {
    float FogStartValue = 5.2f;
    float FogEndValue = 74.5f;
    ls::Color FogColor = ls::Color::White();

    static void Reflect(ls::FieldTable<FogVar>& t) {
        t.Field("FogStartValue", &FogVar::FogStartValue)
            .Field("FogEndValue", &FogVar::FogEndValue)
            .Field("FogColor", &FogVar::FogColor);
    }
};

struct ColorScheme {
    int SchemeIndex = 0; // this scheme's own place in the container's list
    ls::Color SurfaceColor = ls::Color::White();
    ls::Color FootpathColor = ls::Color::White();
    ls::Color FootpathOutlineColor = ls::Color::White();
    ls::Color RoadColor = ls::Color::White();
    ::SkyboxColors SkyboxColors;
    FogVar FogProperties;

    // Authoring aid: applies this scheme through the level manager's container.
    void ApplyThisTheme() const;

    static void Reflect(ls::FieldTable<ColorScheme>& t) {
        t.Field("SchemeIndex", &ColorScheme::SchemeIndex)
            .Field("SurfaceColor", &ColorScheme::SurfaceColor)
            .Field("FootpathColor", &ColorScheme::FootpathColor)
            .Field("FootpathOutlineColor", &ColorScheme::FootpathOutlineColor)
            .Field("RoadColor", &ColorScheme::RoadColor)
            .Field("SkyboxColors", &ColorScheme::SkyboxColors)
            .Field("FogProperties", &ColorScheme::FogProperties);
    }
};
