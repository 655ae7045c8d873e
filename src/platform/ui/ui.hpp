#pragma once
// The UI module: a canvas of layout rectangles, images, texts and buttons, and pointer routing.
//
//   Canvas          canvas.hpp          reference resolution 1080 x 1920 fitted whole into the
//                                       window (letterbox); WindowToCanvas / CanvasToWindow
//   RectTransform   rect_transform.hpp  AnchorMin/AnchorMax/Pivot/Size over the Transform's local
//                                       position (x right, y up, pixels) and local scale
//   Image           image.hpp           Color, FillAmount 0..1, Shape, RaycastTarget; Get/SetAlpha
//   Text            text.hpp            Value, FontSize, Color, Alignment; SetText
//   Button          button.hpp          AddListener (in order) / RemoveAllListeners / Click
//   PointerEvent    pointer_event.hpp   pointer id, window and canvas position, pressed object
//   UiInput         ui_input.hpp        Press / Move / Release, PointerPosition, IsPressed,
//                                       HitTest, FindElement, ElementCenter (a WorldSystem:
//                                       world.AddSystem<ls::UiInput>())
//   ForEachUiElement ui_layout.hpp      the laid-out elements of a canvas, in draw order
//   GatherUi        ui_gather.hpp       the UI's part of a RenderFrame (RenderGather::AddPass)
//
// A component takes pointer events by answering WantsPointerEvents() and overriding
// OnPointerDown / OnPointerUp (platform/scene/component.hpp). UiInput holds the pressed objects
// through Ref<T>, so destroying an element mid-press drops its release quietly.

#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer_event.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_gather.hpp"
#include "platform/ui/ui_input.hpp"
#include "platform/ui/ui_layout.hpp"
