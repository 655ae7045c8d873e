#pragma once
// A level for pick-up tests: the rival level (player and one bot on straight paths, a bus),
// a capsule trigger on the player, a bicycle model on the bot, a change-puff pool of four
// copies, and pick-ups placed where the test wants them.
//
// Tuning: on foot 10 / 5, bots 8 / 4 (see runner_level.hpp and bot_level.hpp); skateboard 17 / 11,
// bicycle 20 / 10, shoes 15 / 12.

#include <string>

#include "feedback/pool_holders.hpp"
#include "modifiers/bicycle_modifier.hpp"
#include "modifiers/scate_board_modifier.hpp"
#include "modifiers/shoe_modifer.hpp"
#include "platform/physics/physics.hpp"
#include "runner/bot_level.hpp"

namespace lstest {

// A pick-up of component type `type` ("ScateBoardModifier", ...) standing at z on the
// player's path (x = 0) or the bot's (x = 2).
inline Json PickUp(const std::string& name, const std::string& type, float x, float z) {
    return {{"name", name},
            {"transform", {{"position", {x, 0, z}}}},
            {"components",
             Json::array({{{"type", "BoxCollider"}, {"IsTrigger", true}, {"Size", {1, 1, 1}}},
                          {{"type", type}}})}};
}

inline Json PuffPool() {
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

inline Json PickUpConfig(bool buttons = false) {
    Json config = BotConfig();
    auto& gameplay = config["fields"]["Gameplay"];
    gameplay["SkateBoardSpeed"] = {{"MaxSpeed", 17}, {"AccelearationRate", 11}};
    gameplay["bicycleSpeed"] = {{"MaxSpeed", 20}, {"AccelearationRate", 10}};
    gameplay["shoeSpeed"] = {{"MaxSpeed", 15}, {"AccelearationRate", 12}};
    gameplay["ShowModifierButtons"] = buttons;
    return config;
}

inline Json PickUpLevel(Json pickUps) {
    Json level = BotLevel(100, std::move(pickUps));
    for (auto& child : level["children"]) {
        if (child["name"] == "Player")
            child["components"].push_back(
                {{"type", "CapsuleCollider"}, {"IsTrigger", true}, {"Radius", 0.3}});
        if (child["name"] == "Rival") {
            child["children"].push_back({{"name", "bicycle"}, {"active", false}});
            child["components"][3]["ModifierReferences"]["Bicycle"] = {{"ref", "Rival/bicycle"},
                                                                       {"type", "GameObject"}};
        }
    }
    level["children"].push_back(PuffPool());
    return level;
}

struct PickUpGame {
    explicit PickUpGame(Json pickUps = Json::array(), bool start = true, bool buttons = false)
        : game({{"bots", PickUpLevel(std::move(pickUps))}}, PickUpConfig(buttons)) {
        game.Frames(2, kStepDt); // load, then the pool's holders collect their copies
        if (start) game.game->StartLevel();
    }
    ls::GameObject& Child(const std::string& name) {
        return ::Level::Instance->GetTransform().Find(name)->GetGameObject();
    }
    ls::GameObject& Part(const std::string& runner, const std::string& part) {
        return Child(runner).GetTransform().Find(part)->GetGameObject();
    }
    PlayerV2& Runner() { return *PlayerV2::Instance; }
    IOBots& Rival() { return *Child("Rival").GetComponent<IOBots>(); }
    ls::Collider& ColliderOf(const std::string& name) {
        return *Child(name).GetComponent<ls::Collider>();
    }
    // The puffs handed out so far (the pool's copies that are on).
    std::vector<glm::vec3> Puffs() {
        std::vector<glm::vec3> out;
        for (auto& pool : game.world->FindAllActive<Holders>())
            for (auto* child : pool->GetTransform().Children())
                if (child->GetGameObject().ActiveSelf()) out.push_back(child->GetPosition());
        return out;
    }

    GameplayFixture game;
};

} // namespace lstest
