// Registers this module's component and asset types with the TypeRegistry.
#include "platform/ui/ui.hpp"

// Built once here rather than in every file that uses them.
LS_DEFINE_OBJECT(ls::Button)
LS_DEFINE_OBJECT(ls::Canvas)
LS_DEFINE_OBJECT(ls::Image)
LS_DEFINE_OBJECT(ls::RectTransform)
LS_DEFINE_OBJECT(ls::Text)

namespace ls {

void RegisterUiTypes() {
    auto& r = TypeRegistry::Global();
    r.Register(Canvas::StaticType());
    r.Register(RectTransform::StaticType());
    r.Register(Image::StaticType());
    r.Register(Text::StaticType());
    r.Register(Button::StaticType());
}

} // namespace ls
