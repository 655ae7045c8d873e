#pragma once
// RideHandler<Runner>: the pick-up a runner carries, as that runner sees it. The player's runner
// knows it as Imodifiers, a rival as IBotInterface; the pick-ups (shoes, skateboard, bicycle)
// implement both, and a runner only ever calls Move and Stop.

#include "runner/interface_ref.hpp"

namespace ls {
class Collider;
}

template <class Runner> class RideHandler {
public:
    virtual ~RideHandler() = default;
    // The pick-up's own trigger handler; runners never call it.
    virtual void OnContact(ls::Collider& other) = 0;
    // Every animated acceleration step while carried: the pick-up picks the animation.
    virtual void Move(Runner& runner) = 0;
    // A runner on the skateboard or the bicycle came to rest.
    virtual void Stop(Runner& runner) = 0;
};
