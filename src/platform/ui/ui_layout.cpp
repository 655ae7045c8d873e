/*
 * Computes where a canvas's active elements lie and hands them to a callback, back to front.
 * ForEachUiElement starts with the reference-resolution rectangle and a matrix that flips y; Visit
 * then goes down the tree, multiplying the parent's matrix by the child's own, so scale and
 * rotation carry on to children. The UiElement methods read their answers back out of that matrix.
 */
#include "platform/ui/ui_layout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace ls {

namespace {

glm::mat3 LocalMatrix(const Transform& t, glm::vec2 pivotPoint) {
    const glm::vec3 s = t.GetLocalScale();
    const glm::quat q = t.GetLocalRotation();
    float c = 1, sn = 0;
    if (q.w < 1.0f) { // turned: only the turn about Z means anything on a canvas
        const float radians = glm::radians(t.GetLocalEulerAngles().z);
        c = std::cos(radians);
        sn = std::sin(radians);
    }
    // translate(pivotPoint) * rotateZ * scale, column-major.
    return glm::mat3(glm::vec3(c * s.x, sn * s.x, 0), glm::vec3(-sn * s.y, c * s.y, 0),
                     glm::vec3(pivotPoint, 1));
}

void Visit(const Transform& parent, const glm::mat3& parentMatrix, glm::vec2 parentMin,
           glm::vec2 parentMax, int depth, const std::function<bool(const UiElement&)>& fn) {
    const glm::vec2 parentSize = parentMax - parentMin;
    for (const Transform* child : parent.Children()) {
        GameObject& object = child->GetGameObject();
        if (!object.ActiveInHierarchy()) continue;
        glm::vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, size{0, 0};
        if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
            anchorMin = rt->AnchorMin;
            anchorMax = rt->AnchorMax;
            pivot = rt->Pivot;
            size = rt->Size;
        }
        // For a label with both anchors at (0.5, 1) and local position (0, -120) in a 1080 x 1920
        // canvas, low and high are both (0, 960) and the pivot point is (0, 840). The root matrix
        // turns that into canvas pixel (540, 120).
        const glm::vec2 low = parentMin + anchorMin * parentSize;
        const glm::vec2 high = parentMin + anchorMax * parentSize;
        const glm::vec2 elementSize = high - low + size;
        const glm::vec2 pivotPoint =
            low + (high - low) * pivot + glm::vec2(child->GetLocalPosition());

        UiElement e;
        e.Object = &object;
        e.ToCanvas = parentMatrix * LocalMatrix(*child, pivotPoint);
        // Measured from the pivot, which is the element's origin: size 100 with pivot 0.5 gives
        // -50 to 50.
        e.Min = -pivot * elementSize;
        e.Max = (1.0f - pivot) * elementSize;
        e.Depth = depth;
        if (fn(e)) Visit(*child, e.ToCanvas, e.Min, e.Max, depth + 1, fn);
    }
}

} // namespace

glm::vec2 UiElement::Center() const {
    return glm::vec2(ToCanvas * glm::vec3((Min + Max) * 0.5f, 1));
}

glm::vec2 UiElement::Size() const {
    const glm::vec2 extent = glm::abs(Max - Min);
    return {glm::length(glm::vec2(ToCanvas[0])) * extent.x,
            glm::length(glm::vec2(ToCanvas[1])) * extent.y};
}

float UiElement::Rotation() const {
    // The y flip in the root matrix makes a counter-clockwise turn of 30 come out as -30.
    return glm::degrees(std::atan2(ToCanvas[0].y, ToCanvas[0].x));
}

float UiElement::Scale() const {
    return glm::length(glm::vec2(ToCanvas[1]));
}

bool UiElement::IsDegenerate() const {
    // The determinant is the area scale, which the y flip can make negative, hence the abs below;
    // a uniform scale under about 0.0001 counts as zero.
    const float det = ToCanvas[0].x * ToCanvas[1].y - ToCanvas[0].y * ToCanvas[1].x;
    return !(std::abs(det) > 1e-8f); // NaN counts as degenerate too
}

bool UiElement::Contains(glm::vec2 canvasPoint) const {
    if (IsDegenerate()) return false;
    const glm::vec2 p = glm::vec2(glm::inverse(ToCanvas) * glm::vec3(canvasPoint, 1));
    // A negative Size can put Min above Max, so the bounds are sorted first.
    const glm::vec2 lo = glm::min(Min, Max), hi = glm::max(Min, Max);
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

void ForEachUiElement(const Canvas& canvas, const std::function<bool(const UiElement&)>& fn) {
    const glm::vec2 res = canvas.ReferenceResolution;
    // Element space is y up around the canvas centre; canvas pixels are y down from the top left.
    const glm::mat3 root(glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::vec3(res * 0.5f, 1));
    Visit(canvas.GetTransform(), root, -res * 0.5f, res * 0.5f, 0, fn);
}

std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : world.FindAllActive<Canvas>()) {
        bool nested = false;
        // A canvas below another is already walked as part of the outer one; listing it too would
        // visit its elements twice.
        for (const Transform* t = c->GetTransform().GetParent(); t && !nested; t = t->GetParent())
            nested = t->GetGameObject().GetComponent<Canvas>() != nullptr;
        if (!nested) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
    return out;
}

} // namespace ls
