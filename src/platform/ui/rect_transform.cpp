/*
 * Maps the anchored position onto the Transform's local x and y, leaving its z as it was.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/scene/transform.hpp"

namespace ls {

glm::vec2 RectTransform::GetAnchoredPosition() const {
    return glm::vec2(GetTransform().GetLocalPosition());
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    Transform& t = GetTransform();
    t.SetLocalPosition({p.x, p.y, t.GetLocalPosition().z});
}

} // namespace ls
