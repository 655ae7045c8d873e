#pragma once
// Content names of the render data's enumerations ("Box", "Circle", "Center", "Pill"), so
// components in render/ and ui/ can author them.

#include "platform/render/render_frame.hpp"
#include "platform/scene/reflect.hpp"

LS_ENUM_NAMES(ls::PrimitiveMesh, {ls::PrimitiveMesh::Box, "Box"},
              {ls::PrimitiveMesh::Sphere, "Sphere"}, {ls::PrimitiveMesh::Cylinder, "Cylinder"},
              {ls::PrimitiveMesh::Capsule, "Capsule"}, {ls::PrimitiveMesh::Plane, "Plane"},
              {ls::PrimitiveMesh::Quad, "Quad"})
LS_ENUM_NAMES(ls::SpriteShape, {ls::SpriteShape::Square, "Square"},
              {ls::SpriteShape::Circle, "Circle"}, {ls::SpriteShape::Footprint, "Footprint"})
LS_ENUM_NAMES(ls::TextAlign, {ls::TextAlign::Left, "Left"}, {ls::TextAlign::Center, "Center"},
              {ls::TextAlign::Right, "Right"})
LS_ENUM_NAMES(ls::UiShape, {ls::UiShape::Rect, "Rect"}, {ls::UiShape::RoundedRect, "RoundedRect"},
              {ls::UiShape::Circle, "Circle"}, {ls::UiShape::Pill, "Pill"},
              {ls::UiShape::FadeDown, "FadeDown"}, {ls::UiShape::FadeUp, "FadeUp"})
