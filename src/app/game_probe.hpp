#pragma once
// Reads the game's state the way the trace summary and the autoplay need it.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ls {
class World;
}

namespace lsapp {

// "won", "lost" or "none" for the live level.
std::string LevelOutcome();
// The stored level number, as the game reads it back.
int CurrentLevelNumber();
// The summary line of the trace: level, currency, flags, screens, labels, outcome.
nlohmann::json Summary(ls::World& world);
// One line for people: "level 1 won after 23.4 s; stored level 2, currency 0".
std::string HumanSummary(const nlohmann::json& summary);

} // namespace lsapp
