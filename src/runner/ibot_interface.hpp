#pragma once
// IBotInterface: the pick-up a rival bot carries, as the bot sees it. The pick-ups implement it
// next to Imodifiers; a bot only ever calls Move and Stop.

#include "runner/interface_ref.hpp"

namespace ls {
class Collider;
}
class IOBots;

class IBotInterface {
public:
    virtual ~IBotInterface() = default;
    // The pick-up's own trigger handler; bots never call it.
    virtual void OnContact(ls::Collider& other) = 0;
    // Every animated acceleration step while carried: the pick-up picks the animation.
    virtual void Move(IOBots& bot) = 0;
    // A bot on the skateboard or the bicycle came to rest.
    virtual void Stop(IOBots& bot) = 0;
};
