#pragma once
// IBotInterface: the pick-up a rival bot carries, as the bot sees it (see RideHandler).

#include "runner/ride_handler.hpp"

class IOBots;
using IBotInterface = RideHandler<IOBots>;
