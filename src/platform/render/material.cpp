/*
 * Reads and edits a material's properties by name. Colours and floats sit in separate lists
 * searched from the front, so one name can exist in both.
 */
#include "platform/render/material.hpp"

#include <algorithm>

namespace ls {

namespace {
// The pointer leads into the vector, so a later push_back may invalidate it. With duplicate names
// the first entry wins.
template <class List> auto* FindNamed(List& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.Name == name; });
    return it == list.end() ? nullptr : &*it;
}
} // namespace

Color Material::GetColor(std::string_view name, Color fallback) const {
    // The main colour answers before the list is searched, so an entry in Colors with the same
    // name is never read.
    if (name == MainColorName) return MainColor;
    const MaterialColor* p = FindNamed(Colors, name);
    return p ? p->Value : fallback;
}

void Material::SetColor(std::string_view name, Color c) {
    if (name == MainColorName) {
        MainColor = c;
    } else if (MaterialColor* p = FindNamed(Colors, name)) {
        p->Value = c;
    } else {
        Colors.push_back({std::string(name), c});
    }
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const MaterialFloat* p = FindNamed(Floats, name);
    return p ? p->Value : fallback;
}

void Material::SetFloat(std::string_view name, float f) {
    if (MaterialFloat* p = FindNamed(Floats, name))
        p->Value = f;
    else
        Floats.push_back({std::string(name), f});
}

bool Material::HasProperty(std::string_view name) const {
    return name == MainColorName || FindNamed(Colors, name) || FindNamed(Floats, name);
}

} // namespace ls
