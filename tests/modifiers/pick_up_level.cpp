/*
 * Extends the bot level and bot config with what pick-up tests need: triggers to run into, a pool
 * of puffs and a speed pair for each kind of pick-up. PickUpGame passes PickUpLevel and
 * PickUpConfig to the gameplay fixture, and tests supply the pick-ups themselves through PickUp.
 */
#include "modifiers/pick_up_level.hpp"

namespace lstest {

Json PickUp(const std::string& name, const std::string& type, float x, float z) {
    return {{"name", name},
            {"transform", {{"position", {x, 0, z}}}},
            {"components",
             Json::array({{{"type", "BoxCollider"}, {"IsTrigger", true}, {"Size", {1, 1, 1}}},
                          {{"type", type}}})}};
}

// The copies start switched off because PickUpGame::Puffs counts the active ones as handed out.
Json PuffPool() {
    auto ref = [](const char* path, const char* type) {
        return Json{{"ref", path}, {"type", type}};
    };
    Json copies = Json::array();
    for (int i = 0; i < 4; ++i)
        copies.push_back({{"name", "puff" + std::to_string(i)}, {"active", false}});
    return {
        {"name", "Pool"},
        {"components", Json::array({{{"type", "PoolManager"},
                                     {"HoldersInfo",
                                      Json::array({{{"HolderScript", ref("Pool/Puffs", "Holders")},
                                                    {"Holder", ref("Pool/Puffs", "GameObject")}}})},
                                     {"DequeueDelay", 5}}})},
        {"children",
         Json::array({{{"name", "Puffs"},
                       {"components", Json::array({{{"type", "Holders"},
                                                    {"Key", "ChangePuff"},
                                                    {"Holder", ref("Pool/Puffs", "GameObject")}}})},
                       {"children", copies}}})}};
}

// The three pairs differ from each other and from the on-foot 10 / 5, so a speed read from a
// runner tells which pick-up set it. The expectations in the tests repeat these numbers.
Json PickUpConfig(bool buttons) {
    Json config = BotConfig();
    auto& gameplay = config["fields"]["Gameplay"];
    gameplay["SkateBoardSpeed"] = {{"MaxSpeed", 17}, {"AccelearationRate", 11}};
    gameplay["bicycleSpeed"] = {{"MaxSpeed", 20}, {"AccelearationRate", 10}};
    gameplay["shoeSpeed"] = {{"MaxSpeed", 15}, {"AccelearationRate", 12}};
    gameplay["ShowModifierButtons"] = buttons;
    return config;
}

Json PickUpLevel(Json pickUps) {
    Json level = BotLevel(100, std::move(pickUps));
    for (auto& child : level["children"]) {
        // Appended at the end, so the positions of the components already there do not shift.
        if (child["name"] == "Player")
            child["components"].push_back(
                {{"type", "CapsuleCollider"}, {"IsTrigger", true}, {"Radius", 0.3}});
        if (child["name"] == "Rival") {
            // Starts inactive, so a contact that shows the bicycle can be told from one that does
            // not.
            child["children"].push_back({{"name", "bicycle"}, {"active", false}});
            // Index 3 must be the bot component that owns ModifierReferences. If BotLevel's order
            // changes, the key is added to another component without an error.
            child["components"][3]["ModifierReferences"]["Bicycle"] = {{"ref", "Rival/bicycle"},
                                                                       {"type", "GameObject"}};
        }
    }
    // Added after the loop, since growing the array inside it could invalidate the iterators.
    level["children"].push_back(PuffPool());
    return level;
}

} // namespace lstest
