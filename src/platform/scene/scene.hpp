#pragma once
// The scene module: everything a component needs.
//
//   Object, Ref<T>, MissingReference    object.hpp      lifetime-safe references
//   TypeInfo, FieldTable, LS_OBJECT      reflect.hpp     run-time types and authored fields
//   Component                           component.hpp   lifecycle hooks
//   GameObject, Transform               game_object.hpp, transform.hpp
//   World, WorldSystem                  world.hpp       ownership and the frame (included
//                                       where the World is used, so a change to it rebuilds
//                                       only those files)
//   Guarded                             guarded.hpp     a callback whose failure is logged
//   Event<Args...>                      event.hpp       subscribe/unsubscribe/raise
//   Asset, AssetStore                   asset.hpp       shared loaded data
//   Random, Log                         random.hpp, log.hpp
//   Time                                time.hpp (included where the time is read, so a change
//                                       to it rebuilds only those files)

#include "platform/scene/asset.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/event.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/guarded.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/random.hpp"
#include "platform/scene/reflect.hpp"
#include "platform/scene/transform.hpp"
