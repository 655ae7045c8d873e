#pragma once
// etags: the collider tags the game knows. Code compares the tag strings themselves ("player",
// "bot", "car", "GhumnayWala", "bus"); this list is the vocabulary, for content and tools.

#include "platform/scene/reflect.hpp"

enum class etags : int { gutter = 0, car = 1, player = 2, bus = 3, bot = 4, GhumnayWala = 5 };

LS_ENUM_NAMES(etags, {etags::gutter, "gutter"}, {etags::car, "car"}, {etags::player, "player"},
              {etags::bus, "bus"}, {etags::bot, "bot"}, {etags::GhumnayWala, "GhumnayWala"})
