// The three pick-ups as the runners meet them: what a contact equips on the player and on a
// rival, what a second contact repeats, the animations of Move and Stop, and pick-ups used up
// by other colliders or by wrongly authored runners.
#include <gtest/gtest.h>

#include "modifiers/pick_up_level.hpp"

namespace {

using lstest::Json;
using lstest::PickUp;
using lstest::PickUpGame;
using Modifier = PlayerV2::PlayerModifier;
using BotModifier = IOBots::Botmodifier;
using Strings = std::vector<std::string>;

// One row per pick-up, holding what a contact must leave on the player and on the bot. The tests
// loop over the rows and build a new game for each, so nothing carries over from one kind to the
// next.
struct Kind {
    const char* Type;
    Modifier Player;
    BotModifier Bot;
    // Maximum speed and acceleration rate, the same pair PickUpConfig sets for this kind.
    float Top, Rate;
    const char* MoveTrigger;
    const char* StopTrigger;
    // Listed in the order of kPlayerParts, because the comparison with PartsOn depends on order.
    Strings PlayerParts; // the player's parts on after the contact
    Strings BotParts;    // the bot's
    // Whether a contact by the bot hands out a puff; on the player all three kinds do.
    bool BotPuff;
};

// The shoes use one trigger for both moving and stopping, so for them a test can tell the two
// apart only by how many triggers were fired.
const Kind kKinds[] = {
    {"ScateBoardModifier",
     Modifier::SkateBoard,
     BotModifier::SkateBoard,
     17,
     11,
     "skateboard",
     "skateidle",
     {"skateboard", "skateskin"},
     {"skateboard"},
     false},
    // The bicycle changes no skin: the rider keeps the look it had.
    {"BicycleModifier",
     Modifier::Bicycle,
     BotModifier::Bicycle,
     20,
     10,
     "bicycle",
     "bicycleidle",
     {"bicycle", "normal"},
     {"bicycle"},
     true},
    {"ShoeModifer",
     Modifier::shoe,
     BotModifier::shoe,
     15,
     12,
     "shoe",
     "shoe",
     {"shoe_l", "shoe_r", "shoeskin"},
     {"shoe_l", "shoe_r"},
     false},
};

// Child names under the player: the models first, then the skins. Each must exist in the level,
// since Part dereferences what it finds.
const Strings kPlayerParts = {"skateboard", "bicycle",   "shoe_l",   "shoe_r",
                              "normal",     "skateskin", "bikeskin", "shoeskin"};
// The bot's list has models and no skins.
const Strings kBotParts = {"skateboard", "bicycle", "shoe_l", "shoe_r"};

// Returns the active parts in the order of `parts`, so one comparison catches both a part that is
// missing and one that should have been hidden.
Strings PartsOn(PickUpGame& run, const std::string& runner, const Strings& parts) {
    Strings on;
    for (const auto& part : parts)
        if (run.Part(runner, part).ActiveSelf()) on.push_back(part);
    return on;
}

// The pick-up component on the object `name`, through the interface each runner calls.
ls::Component& PickUpOn(PickUpGame& run, const std::string& name) {
    // A cross-cast from the component base to the interface: it gives null for the collider and
    // the transform, and the loop moves on to the pick-up script.
    for (auto* c : run.Child(name).GetComponents<ls::Component>())
        if (dynamic_cast<Imodifiers*>(c)) return *c;
    // Thrown because the function returns a reference and has no null to give back.
    throw std::runtime_error("no pick-up on " + name);
}
Imodifiers& ForPlayer(PickUpGame& run, const std::string& name) {
    return dynamic_cast<Imodifiers&>(PickUpOn(run, name));
}
// The object is found through Imodifiers and then cast to the bot's interface, so this works for
// components that implement both; otherwise the reference cast throws std::bad_cast.
IBotInterface& ForBot(PickUpGame& run, const std::string& name) {
    return dynamic_cast<IBotInterface&>(PickUpOn(run, name));
}

// OnContact is called directly and no frame runs after the game is built, so the effects checked
// come from that one call and not from the runner reaching z = 50.
TEST(PickUps, PlayerContactEquipsSpeedsModelsAnimationAndPuffAndUsesThePickUp) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.Type);
        PickUpGame run(Json::array({PickUp("pick", kind.Type, 0, 50)}));
        PlayerV2& player = run.Runner();
        player.Injured = true;
        // Drops the triggers fired while the level started, leaving the contact's own.
        run.game.Triggers.clear();
        ForPlayer(run, "pick").OnContact(run.ColliderOf("Player"));

        EXPECT_EQ(player.PlayerEquipedModifer, kind.Player);
        // The runner keeps an interface reference together with its owning component; comparing
        // owners shows which pick-up is now in charge.
        EXPECT_EQ(player.ImodifiersInterface.Owner(), &PickUpOn(run, "pick"));
        EXPECT_EQ(player.Max_Speed, kind.Top);
        EXPECT_EQ(player.AccelerationRate, kind.Rate);
        EXPECT_FALSE(player.Injured);
        EXPECT_EQ(PartsOn(run, "Player", kPlayerParts), kind.PlayerParts);
        EXPECT_EQ(run.game.Triggers, Strings{kind.MoveTrigger});
        const auto puffs = run.Puffs();
        ASSERT_EQ(puffs.size(), 1u);
        // One unit above the player. Exact equality holds because the player does not move between
        // the contact and this check.
        EXPECT_EQ(puffs[0], player.GetTransform().GetPosition() + glm::vec3(0, 1, 0));
        EXPECT_FALSE(run.Child("pick").ActiveSelf());
        // The component lives on: the runner keeps calling it.
        player.Stopped = true;
        player.ImodifiersInterface->Move(player);
        EXPECT_FALSE(player.Stopped);
    }
}

// A second board of the kind already ridden takes over as the current modifier, heals, shows the
// model and punches again, but leaves the speeds as they are.
TEST(PickUps, ASecondSkateboardRepeatsTheSetupButNeitherPuffNorSpeeds) {
    PickUpGame run(Json::array({PickUp("first", "ScateBoardModifier", 0, 50),
                                PickUp("second", "ScateBoardModifier", 0, 60)}));
    PlayerV2& player = run.Runner();
    ForPlayer(run, "first").OnContact(run.ColliderOf("Player"));
    run.game.Seconds(0.5f); // the first punch is over
    // Taken after the first punch has ended, as the base for seeing the second one.
    const glm::vec3 rest = player.GetTransform().GetLocalScale();
    // Neither 3 nor 2 is a configured value, so a contact that set the speeds again would show as
    // 17 and 11.
    player.Max_Speed = 3; // what an injury would have left, say
    player.AccelerationRate = 2;
    player.Injured = true;
    // Hidden by hand, so that finding it active later proves the setup ran a second time.
    run.Part("Player", "skateboard").SetActive(false);
    run.game.Triggers.clear();

    ForPlayer(run, "second").OnContact(run.ColliderOf("Player"));
    // Still the puff of the first contact; a second one would make two.
    EXPECT_EQ(run.Puffs().size(), 1u);
    EXPECT_EQ(player.Max_Speed, 3);
    EXPECT_EQ(player.AccelerationRate, 2);
    EXPECT_FALSE(player.Injured);
    EXPECT_EQ(player.ImodifiersInterface.Owner(), &PickUpOn(run, "second"));
    EXPECT_EQ(PartsOn(run, "Player", kPlayerParts), (Strings{"skateboard", "skateskin"}));
    EXPECT_EQ(run.game.Triggers, Strings{"skateboard"});
    // A few frames in, the scale is above rest while the punch is under way.
    run.game.Frames(3);
    EXPECT_GT(player.GetTransform().GetLocalScale().x, rest.x); // punched again
}

// Changing to another kind is a full change: the old model and skin go, the new speeds apply, and
// a second puff is handed out.
TEST(PickUps, ShoesAfterASkateboardHideTheBoard) {
    PickUpGame run(Json::array(
        {PickUp("board", "ScateBoardModifier", 0, 50), PickUp("shoes", "ShoeModifer", 0, 60)}));
    ForPlayer(run, "board").OnContact(run.ColliderOf("Player"));
    ForPlayer(run, "shoes").OnContact(run.ColliderOf("Player"));
    EXPECT_EQ(PartsOn(run, "Player", kPlayerParts), (Strings{"shoe_l", "shoe_r", "shoeskin"}));
    EXPECT_EQ(run.Runner().Max_Speed, 15);
    EXPECT_EQ(run.Puffs().size(), 2u);
}

// The pick-up stands at x = 2, on the bot's path. The bot's contact sets the modifier, speeds,
// models and trigger as the player's does, but an injury stays.
TEST(PickUps, BotContactEquipsWithoutHealingAndOnlyTheBicyclePuffs) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.Type);
        PickUpGame run(Json::array({PickUp("pick", kind.Type, 2, 50)}));
        IOBots& bot = run.Rival();
        bot.Injured = true;
        // A bot that rode something before: shoes hide every ride model.
        if (kind.Bot == BotModifier::shoe) {
            // Both models are switched on by hand, so the part list below fails if the shoes leave
            // either of them showing.
            run.Part("Rival", "skateboard").SetActive(true);
            run.Part("Rival", "bicycle").SetActive(true);
        }
        run.game.Triggers.clear();
        ForBot(run, "pick").OnContact(run.ColliderOf("Rival"));

        EXPECT_EQ(bot.BotEquipedModifer, kind.Bot);
        EXPECT_EQ(bot.ImodifiersInterface.Owner(), &PickUpOn(run, "pick"));
        EXPECT_EQ(bot.Max_Speed, kind.Top);
        EXPECT_EQ(bot.AccelerationRate, kind.Rate);
        EXPECT_TRUE(bot.Injured);
        EXPECT_EQ(PartsOn(run, "Rival", kBotParts), kind.BotParts);
        EXPECT_EQ(run.game.Triggers, Strings{kind.MoveTrigger});
        const auto puffs = run.Puffs();
        // Stops the test on a wrong count, because the branch below reads the first entry.
        ASSERT_EQ(puffs.size(), kind.BotPuff ? 1u : 0u);
        if (kind.BotPuff) {
            EXPECT_EQ(puffs[0], bot.GetTransform().GetPosition() + glm::vec3(0, 1, 0));
        }
        EXPECT_FALSE(run.Child("pick").ActiveSelf());
    }
}

// The model reference is optional for a bot: with it empty, the contact must still set the
// modifier and the speed and fire the animation.
TEST(PickUps, ABotWithoutABicycleModelStillRidesTheBicycle) {
    PickUpGame run(Json::array({PickUp("pick", "BicycleModifier", 2, 50)}));
    IOBots& bot = run.Rival();
    bot.ModifierReferences.Bicycle = {};
    run.game.Triggers.clear();
    ForBot(run, "pick").OnContact(run.ColliderOf("Rival"));
    EXPECT_EQ(bot.BotEquipedModifer, BotModifier::Bicycle);
    EXPECT_EQ(bot.Max_Speed, 20);
    EXPECT_EQ(run.game.Triggers, Strings{"bicycle"});
}

// The level is not started, so the triggers come from the direct calls below and not from the
// runners' own updates.
TEST(PickUps, MoveAndStopFireTheirTriggerOnlyWhenTheRunnerChangesState) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.Type);
        PickUpGame run(Json::array({PickUp("pick", kind.Type, 0, 50)}), false);
        PlayerV2& player = run.Runner();
        IOBots& bot = run.Rival();
        // Both begin stopped, which makes the first Move a change of state.
        player.Stopped = bot.Stopped = true;
        run.game.Triggers.clear();
        Imodifiers& p = ForPlayer(run, "pick");
        IBotInterface& b = ForBot(run, "pick");
        // Four calls give two triggers: the first Move starts the runner, the second finds it
        // moving, the first Stop halts it, the second finds it stopped.
        p.Move(player), p.Move(player), p.Stop(player), p.Stop(player);
        EXPECT_EQ(run.game.Triggers, (Strings{kind.MoveTrigger, kind.StopTrigger}));
        EXPECT_TRUE(player.Stopped);
        run.game.Triggers.clear();
        b.Move(bot), b.Move(bot), b.Stop(bot), b.Stop(bot);
        EXPECT_EQ(run.game.Triggers, (Strings{kind.MoveTrigger, kind.StopTrigger}));
        EXPECT_TRUE(bot.Stopped);
    }
}

// Here the contact comes from the running game: the pointer is held down, the player runs along
// its path into the board at z = 6 and goes on accelerating with the board's rate.
TEST(PickUps, APlayerHoldingOnRunsOverASkateboardRidesItToItsTopSpeedAndStopsOnIt) {
    PickUpGame run(Json::array({PickUp("board", "ScateBoardModifier", 0, 6)}));
    run.game.Triggers.clear();
    InputController::Instance->OnPointerDown();
    run.game.Seconds(4);
    PlayerV2& player = run.Runner();
    EXPECT_FALSE(run.Child("board").ActiveSelf());
    EXPECT_EQ(player.PlayerEquipedModifer, Modifier::SkateBoard);
    EXPECT_GE(player.CurrentSpeed(), 17.0f);
    // The speed may pass the top by less than one step of acceleration: 11 / 60 is about 0.183, so
    // it must stay below about 17.183, with a little room for rounding.
    EXPECT_LT(player.CurrentSpeed(), 17.0f + 11.0f / 60.0f + 1e-4f);
    InputController::Instance->OnPointerUp();
    run.game.Seconds(2);
    EXPECT_TRUE(player.Stopped);
    // Looks at the last trigger alone, since running and riding have fired others before it.
    EXPECT_EQ(run.game.Triggers.back(), "skateidle");
}

// The pick-up and the intruder share x = 5, away from the player's path at 0 and the bot's at 2,
// and the level is not started, so neither real runner can be the one that used it up.
TEST(PickUps, AnyOtherColliderUsesThePickUpUpWithNoOtherEffect) {
    // A car driving through, and a runner tagged "player" that lacks its PlayerV2: both take
    // the pick-up away; the broken runner's error is logged and play goes on.
    for (const char* tag : {"car", "player", "bot"}) {
        SCOPED_TRACE(tag);
        PickUpGame run(Json::array({PickUp("pick", "ShoeModifer", 5, 50)}), false);
        ls::GameObject& other = run.game.world->CreateGameObject("intruder");
        // The tag says what the object claims to be; it carries a collider but no runner
        // component, so "player" and "bot" lead to a lookup that finds nothing.
        other.SetTag(tag);
        other.GetTransform().SetPosition({5, 0, 50});
        other.AddComponent<ls::BoxCollider>();
        run.game.Triggers.clear();
        // The frames let physics report the overlap, as nothing here calls OnContact.
        run.game.Frames(3, lstest::kStepDt);
        EXPECT_FALSE(run.Child("pick").ActiveSelf());
        EXPECT_EQ(run.Runner().PlayerEquipedModifer, Modifier::None);
        EXPECT_EQ(run.Rival().BotEquipedModifer, BotModifier::None);
        EXPECT_TRUE(run.game.Triggers.empty());
        EXPECT_TRUE(run.Puffs().empty());
    }
}

// The last two arguments start the level and turn ShowModifierButtons on. The contact still
// changes the skin and uses the pick-up up, but the modifier stays None and the top speed stays at
// the on-foot 10.
TEST(PickUps, ButtonModeWithoutAHudRideButtonLogsAndKeepsTheSkin) {
    // No HUD in this game: the skateboard cannot hand control to a ride button.
    PickUpGame run(Json::array({PickUp("board", "ScateBoardModifier", 0, 50)}), true, true);
    PlayerV2& player = run.Runner();
    ForPlayer(run, "board").OnContact(run.ColliderOf("Player"));
    EXPECT_TRUE(run.Part("Player", "skateskin").ActiveSelf());
    EXPECT_EQ(player.PlayerEquipedModifer, Modifier::None);
    EXPECT_EQ(player.Max_Speed, 10);
    EXPECT_FALSE(run.Child("board").ActiveSelf());
}

} // namespace
