/*
 * Writes one entry of the scheme list into the shared materials and the scene's fog.
 * SetColorScheme and OnValidate both end in Apply, which runs in a fixed order: check the index,
 * resolve the material references, set the colours, then the fog. ColorScheme::ApplyThisTheme
 * enters the same path from outside, through the level manager's container.
 */
#include "world/color_schemes_container.hpp"

#include <stdexcept>
#include <string>

#include "core/level_manager.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/scene/log.hpp"

void ColorSchemescontainer::SetColorScheme(int i_SchemeIndex) {
    ColorSchemeIndex = i_SchemeIndex;
    Apply(i_SchemeIndex);
}

void ColorSchemescontainer::OnValidate() {
    Apply(ColorSchemeIndex);
}

void ColorSchemescontainer::Apply(int i_SchemeIndex) {
    // With three schemes, 0 to 2 pass and 3 throws; an empty list refuses 0 as well, since 0 >= 0.
    if (i_SchemeIndex < 0 || size_t(i_SchemeIndex) >= ColorSchemesList.size()) {
        throw std::out_of_range("ColorSchemescontainer: scheme index " +
                                std::to_string(i_SchemeIndex) + " is outside the list of " +
                                std::to_string(ColorSchemesList.size()) + " schemes");
    }
    const ColorScheme& s = ColorSchemesList[size_t(i_SchemeIndex)];

    // Every reference is taken before the first change, so a missing material leaves the whole
    // look as it was instead of half recoloured.
    ::Materials& materials = *MaterialsAsset;
    ls::Material& borders = *materials.BordersMaterial;
    ls::Material& footpath = *materials.FootpathColor;
    ls::Material& platform = *materials.PlatformMaterial;
    ls::Material& sky = *materials.SkyboxMaterial;
    ls::Material& kerb = *materials.Foot_outMaterial;

    borders.SetColor(s.SurfaceColor);
    footpath.SetColor(s.FootpathColor);
    platform.SetColor(s.RoadColor);
    sky.SetColor("_SkyColor1", s.SkyboxColors.TopColor);
    sky.SetFloat("_SkyExponent1", s.SkyboxColors.TopColorStrength);
    // The property numbers do not run in parallel: the horizon colour has no strength, so
    // _SkyExponent2 takes the strength of the bottom colour, which itself goes to _SkyColor3.
    sky.SetColor("_SkyColor2", s.SkyboxColors.HorizonColor);
    sky.SetColor("_SkyColor3", s.SkyboxColors.BottomColor);
    sky.SetFloat("_SkyExponent2", s.SkyboxColors.BottomColorStrenght);
    kerb.SetColor(s.FootpathOutlineColor);

    // The fog lives on the scene's render settings; the fog mode is the scene's own choice.
    if (ls::RenderSettings* settings = ls::RenderSettings::Find()) {
        settings->FogColor = s.FogProperties.FogColor;
        settings->FogStart = s.FogProperties.FogStartValue;
        settings->FogEnd = s.FogProperties.FogEndValue;
    } else {
        ls::Log::Debug("ColorSchemescontainer: no RenderSettings in the scene, fog left alone");
    }
    ls::Log::Debug("Colour scheme " + std::to_string(i_SchemeIndex) + " applied");
}

// Passes on its index, not its colours: a ColorScheme held elsewhere, such as ThemeEditor's,
// applies the container's entry at that position.
void ColorScheme::ApplyThisTheme() const {
    LevelManager::Instance()->ColorSchemesContainer->SetColorScheme(SchemeIndex);
}
