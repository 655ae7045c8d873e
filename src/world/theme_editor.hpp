#pragma once
// ThemeEditor: a scene component for trying out one scheme while authoring. Adding a scheme to
// the game is done by editing the container's file, so AddThisScheme does nothing.

#include "platform/scene/component.hpp"
#include "world/color_scheme.hpp"

class ThemeEditor : public ls::Component {
    LS_OBJECT(ThemeEditor, ls::Component, "ThemeEditor")
public:
    ::ColorScheme ColorScheme;

    void AddThisScheme() {}

    static void Reflect(ls::FieldTable<ThemeEditor>& t) {
        t.Field("ColorScheme", &ThemeEditor::ColorScheme);
    }
};
