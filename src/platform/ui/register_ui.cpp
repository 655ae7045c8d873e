// Registers this module's component and asset types with the TypeRegistry.
#include "platform/ui/ui.hpp"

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
