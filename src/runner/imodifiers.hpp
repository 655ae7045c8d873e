#pragma once
// Imodifiers: the pick-up a player's runner carries, as the runner sees it (see RideHandler).

#include "runner/ride_handler.hpp"

class PlayerV2;
using Imodifiers = RideHandler<PlayerV2>;
