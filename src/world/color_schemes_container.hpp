#pragma once
// ColorSchemescontainer: every colour scheme of the game and the materials they recolour. The
// level manager applies a randomly drawn scheme on every level load.
//
//   {"type": "ColorSchemescontainer", "name": "ColorSchemes", "fields": {
//       "MaterialsAsset": {"asset": "SchemeMaterials"},
//       "ColorSchemesList": [{"SchemeIndex": 0, "SurfaceColor": "#8BCB6A", ...}, ...]}}

#include <vector>

#include "platform/scene/asset.hpp"
#include "world/color_scheme.hpp"
#include "world/materials.hpp"

class ColorSchemescontainer : public ls::Asset {
    LS_OBJECT(ColorSchemescontainer, ls::Asset, "ColorSchemescontainer")
public:
    // The scheme applied last. Not authored: it only records what play chose.
    int ColorSchemeIndex = 0;
    ls::Ref<::Materials> MaterialsAsset;
    std::vector<ColorScheme> ColorSchemesList;

    // Stores the index, then recolours the five materials and the scene fog with that scheme.
    // An index outside the list throws std::out_of_range before anything is recoloured.
    void SetColorScheme(int i_SchemeIndex);

    // After an edit of the container: applies the scheme at ColorSchemeIndex again.
    void OnValidate();

    static void Reflect(ls::FieldTable<ColorSchemescontainer>& t) {
        t.Field("MaterialsAsset", &ColorSchemescontainer::MaterialsAsset)
            .Field("ColorSchemesList", &ColorSchemescontainer::ColorSchemesList);
    }

private:
    void Apply(int i_SchemeIndex);
};
