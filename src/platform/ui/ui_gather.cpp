/*
 * Turns laid-out elements into one frame's draw data. Each draw adds an entry to frame.ui with its
 * kind and an index into uiRects or uiTexts, so frame.ui alone holds the paint order across both
 * lists.
 */
#include "platform/ui/ui_gather.hpp"

#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_layout.hpp"

namespace ls {

void GatherUi(World& world, RenderFrame& frame) {
    const std::vector<Canvas*> canvases = CanvasesInDrawOrder(world);
    // The rearmost canvas sets the size for the whole frame; with no canvas the value is left
    // alone.
    if (!canvases.empty()) frame.canvasSize = canvases.front()->ReferenceResolution;
    for (const Canvas* canvas : canvases) {
        ForEachUiElement(*canvas, [&](const UiElement& e) {
            if (e.IsDegenerate()) return false; // popped out: nothing below it shows either
            const glm::vec2 size = e.Size();
            // An element with no area draws nothing, but its children may still have a size of
            // their own.
            if (!(size.x > 0 && size.y > 0)) return true;
            const glm::vec2 center = e.Center();
            const float rotation = e.Rotation();
            if (const Image* image = e.Object->GetComponent<Image>();
                image && image->IsEnabled() && image->Tint.a > 0) {
                // The index is read before the push below, so it names the entry about to be
                // added.
                frame.ui.push_back({UiItem::Rect, uint32_t(frame.uiRects.size())});
                frame.uiRects.push_back(
                    {center, size, rotation, image->Tint, image->FillAmount, image->Shape});
            }
            if (const Text* text = e.Object->GetComponent<Text>();
                text && text->IsEnabled() && !text->Value.empty() && text->Tint.a > 0) {
                frame.ui.push_back({UiItem::Text, uint32_t(frame.uiTexts.size())});
                frame.uiTexts.push_back({center, size, text->FontSize * e.Scale(), text->Value,
                                         text->Tint, text->Alignment, text->Shadow});
            }
            return true;
        });
    }
}

} // namespace ls
