/*
 * Publishes the newest level, looks up its path follower and hands its object over for
 * destruction.
 */
#include "core/level.hpp"

#include "core/extension_methods.hpp"
#include "platform/scene/world.hpp"

void Level::Awake() {
    Instance = this;
}

void Level::SelfDestruct() {
    GetWorld().Destroy(GetGameObject());
}

void Level::GetSpline() {
    Spline = ExtensionMethods::FindDeepChild<ls::PathFollower>(&GetTransform(), "Player");
}
