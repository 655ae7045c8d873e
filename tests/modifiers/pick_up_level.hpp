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
#include "support/bot_level.hpp"

namespace lstest {

// A pick-up of component type `type` ("ScateBoardModifier", ...) standing at z on the
// player's path (x = 0) or the bot's (x = 2).
Json PickUp(const std::string& name, const std::string& type, float x, float z);

Json PuffPool();

Json PickUpConfig(bool buttons = false);

Json PickUpLevel(Json pickUps);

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
