// The three pick-ups as the runners meet them: what a contact equips on the player and on a
// rival, what a second contact repeats, the animations of Move and Stop, and pick-ups used up
// by other colliders or by wrongly authored runners.
#include <gtest/gtest.h>

#include <functional>

#include "modifiers/pick_up_level.hpp"

namespace {

using lstest::Json;
using lstest::PickUp;
using lstest::PickUpGame;
using Modifier = PlayerV2::PlayerModifier;
using BotModifier = IOBots::Botmodifier;

struct Kind {
    const char* Type;
    Modifier Player;
    BotModifier Bot;
    float Top, Rate;
    const char* MoveTrigger;
    const char* StopTrigger;
    std::vector<std::string> PlayerModels; // the runner's parts on after the contact
    bool BotPuff;
};

const Kind kKinds[] = {
    {"ScateBoardModifier", Modifier::SkateBoard, BotModifier::SkateBoard, 17, 11, "skateboard",
     "skateidle", {"skateboard", "skateskin"}, false},
    {"BicycleModifier", Modifier::Bicycle, BotModifier::Bicycle, 20, 10, "bicycle", "bicycleidle",
     {"bicycle", "normal"}, true},
    {"ShoeModifer", Modifier::shoe, BotModifier::shoe, 15, 12, "shoe", "shoe",
     {"shoe_l", "shoe_r", "shoeskin"}, false},
};

const std::vector<std::string> kPlayerParts = {"skateboard", "bicycle", "shoe_l",   "shoe_r",
                                               "normal",     "skateskin", "bikeskin", "shoeskin"};

std::vector<std::string> PartsOn(PickUpGame& run, const std::string& runner,
                                 const std::vector<std::string>& parts) {
    std::vector<std::string> on;
    for (const auto& part : parts)
        if (run.Part(runner, part).ActiveSelf()) on.push_back(part);
    return on;
}

Imodifiers* PlayerHandler(PickUpGame& run) { return run.Runner().ImodifiersInterface.Get(); }

TEST(PickUps, PlayerContactEquipsSpeedsModelsAnimationAndAPuffAndUsesThePickUpUp) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.Type);
        PickUpGame run(Json::array({PickUp("pick", kind.Type, 0, 50)}));
        PlayerV2& player = run.Runner();
        player.Injured = true;
        run.game.Triggers.clear();
        auto* pickUp = run.Child("pick").GetComponent<ls::Component>();
        dynamic_cast<Imodifiers&>(*run.Child("pick").GetComponents<ls::Component>()[1])
            .OnContact(run.ColliderOf("Player"));

        EXPECT_EQ(player.PlayerEquipedModifer, kind.Player);
        ASSERT_TRUE(player.ImodifiersInterface);
        EXPECT_EQ(player.ImodifiersInterface.Owner(),
                  run.Child("pick").GetComponents<ls::Component>()[1]);
        EXPECT_EQ(player.Max_Speed, kind.Top);
        EXPECT_EQ(player.AccelerationRate, kind.Rate);
        EXPECT_FALSE(player.Injured);
        EXPECT_EQ(PartsOn(run, "Player", kPlayerParts), kind.PlayerModels);
        EXPECT_EQ(run.game.Triggers, std::vector<std::string>{kind.MoveTrigger});
        const auto puffs = run.Puffs();
        ASSERT_EQ(puffs.size(), 1u);
        EXPECT_EQ(puffs[0], player.GetTransform().GetPosition() + glm::vec3(0, 1, 0));
        EXPECT_FALSE(run.Child("pick").ActiveSelf());
        (void)pickUp;
    }
}

} // namespace
