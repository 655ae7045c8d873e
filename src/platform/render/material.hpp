#pragma once
// Material: a shared colour asset. Every renderer that names a material reads it each frame, so
// recolouring the asset in place (the colour schemes do) changes every object that uses it.
//
// Content (content/materials/*.json):
//   {"type": "Material", "name": "Sky", "fields": {"Color": "#FFFFFF",
//     "Colors": [{"Name": "_SkyColor1", "Value": "#5AA9F0"}], "Floats": [{"Name": "_SkyExponent1",
//     "Value": 1}]}}

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/asset.hpp"

namespace ls {

struct MaterialColor {
    std::string Name;
    Color Value;
    static void Reflect(FieldTable<MaterialColor>& t) {
        t.Field("Name", &MaterialColor::Name).Field("Value", &MaterialColor::Value);
    }
};

struct MaterialFloat {
    std::string Name;
    float Value = 0;
    static void Reflect(FieldTable<MaterialFloat>& t) {
        t.Field("Name", &MaterialFloat::Name).Field("Value", &MaterialFloat::Value);
    }
};

class Material final : public Asset {
    LS_OBJECT(Material, Asset, "Material")
public:
    // The main colour; also answers to the property name "_Color".
    static constexpr std::string_view MainColorName = "_Color";

    Color MainColor = Color::White();
    std::vector<MaterialColor> Colors;
    std::vector<MaterialFloat> Floats;

    Color GetColor() const { return MainColor; }
    void SetColor(Color c) { MainColor = c; }

    // Named properties. Reading an unknown name gives `fallback`; setting one adds it.
    Color GetColor(std::string_view name, Color fallback = Color::Black()) const;
    void SetColor(std::string_view name, Color c);
    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetFloat(std::string_view name, float f);
    bool HasProperty(std::string_view name) const;

    static void Reflect(FieldTable<Material>& t) {
        t.Field("Color", &Material::MainColor)
            .Field("Colors", &Material::Colors)
            .Field("Floats", &Material::Floats);
    }
};

} // namespace ls
