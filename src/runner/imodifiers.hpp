#pragma once
// Imodifiers: the pick-up a player's runner carries, as the runner sees it. The pick-ups
// (shoes, skateboard, bicycle) implement it; the runner only ever calls Move and Stop.

#include "runner/interface_ref.hpp"

namespace ls {
class Collider;
}
class PlayerV2;

class Imodifiers {
public:
    virtual ~Imodifiers() = default;
    // The pick-up's own trigger handler; runners never call it.
    virtual void OnContact(ls::Collider& other) = 0;
    // Every animated acceleration step while carried: the pick-up picks the animation.
    virtual void Move(PlayerV2& runner) = 0;
    // A runner on the skateboard or the bicycle came to rest.
    virtual void Stop(PlayerV2& runner) = 0;
};
