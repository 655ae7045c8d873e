// Registers this folder's component and asset types with the TypeRegistry.
#include "platform/scene/reflect.hpp"
#include "world/color_schemes_container.hpp"
#include "world/decor_animators.hpp"
#include "world/materials.hpp"
#include "world/theme_editor.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(ColorSchemescontainer)
LS_DEFINE_OBJECT(Rotate)
LS_DEFINE_OBJECT(ROtate)
LS_DEFINE_OBJECT(Rotate1)
LS_DEFINE_OBJECT(HoverRotate)
LS_DEFINE_OBJECT(RotateBarrier)
LS_DEFINE_OBJECT(Materials)
LS_DEFINE_OBJECT(ThemeEditor)

void RegisterWorldTypes() {
    auto& registry = ls::TypeRegistry::Global();
    registry.Register(Materials::StaticType());
    registry.Register(ColorSchemescontainer::StaticType());
    registry.Register(ThemeEditor::StaticType());
    registry.Register(Rotate::StaticType());
    registry.Register(ROtate::StaticType());
    registry.Register(Rotate1::StaticType());
    registry.Register(HoverRotate::StaticType());
    registry.Register(RotateBarrier::StaticType());
}
