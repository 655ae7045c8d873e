#pragma once
// The runtime names game code uses, in the global namespace, so game headers read
// `Ref<Transform> m_Follower;`. Names only: nothing here adds or changes behaviour.
// Add a module's names here as the game starts to use them.

#include "platform/scene/scene.hpp"
#include "platform/tween/ease.hpp"

using ls::Asset;
using ls::Collider;
using ls::Color;
using ls::Component;
using ls::Ease;
using ls::Event;
using ls::FieldTable;
using ls::GameObject;
using ls::Guarded;
using ls::Log;
using ls::LogLevel;
using ls::MissingReference;
using ls::Object;
using ls::PointerEvent;
using ls::Random;
using ls::Ref;
using ls::Space;
using ls::Str;
using ls::TemplateRef;
using ls::Transform;
using ls::World;
