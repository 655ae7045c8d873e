// BusController: counting arrivals, the free-seat label, the punch, driving off, and deciding the
// level exactly once.
#include <gtest/gtest.h>

#include "platform/scene/time.hpp"
#include "platform/services/haptics.hpp"
#include "support/gameplay_fixture.hpp"
#include "traffic/bus_controller.hpp"

namespace {

using lstest::EventLog;
using lstest::GameplayFixture;
using lstest::Json;

Json BusLevel(int seats) {
    auto ref = [](const char* path, const char* type) {
        return Json{{"ref", path}, {"type", type}};
    };
    Json bus = {
        {"name", "Bus"},
        {"transform", {{"scale", {2, 2, 2}}}},
        {"components", Json::array({{{"type", "PathFollower"}, {"Path", ref("BusPath", "Path")}},
                                    {{"type", "BusController"},
                                     {"SeatsText", ref("Bus/seats", "TextLabel3D")},
                                     {"m_FollowerComponent", ref("Bus", "PathFollower")},
                                     {"m_AccelerationRate", 7},
                                     {"m_InitialSpeed", 1},
                                     {"MaxSpeed", 10},
                                     {"totalNumberOfSeatsAvailable", seats},
                                     {"PunchScale", 1.25},
                                     {"PunchEaseTime", 0.1}}})},
        {"children", Json::array({{{"name", "seats"},
                                   {"components", Json::array({{{"type", "TextLabel3D"}}})}}})}};
    Json path = {
        {"name", "BusPath"},
        {"components", Json::array({{{"type", "Path"}, {"Points", {{0, 0, 0}, {0, 0, 500}}}}})}};
    return GameplayFixture::Level("BusLevel", Json::array({path, bus}));
}

struct BusGame {
    explicit BusGame(int seats = 3)
        : game({{"bus", BusLevel(seats)}}, GameplayFixture::Config({"bus"})) {
        game.Frames(1);
        game.storage->SettingsPanelVariables.Haptics(true);
        events = &game.world->CreateGameObject("Events").AddComponent<EventLog>();
        game.game->StartLevel();
        events->Seen.clear();
    }
    BusController& Bus() { return *BusController::Instance; }
    std::string Label() { return Bus().SeatsText->GetText(); }
    int Pops() { return ls::Haptics::Current().PopCount(); }

    GameplayFixture game;
    EventLog* events = nullptr;
};

TEST(BusController, OnArrivalShowsTheSeatsAndTheInitialSpeed) {
    BusGame bus;
    EXPECT_EQ(bus.Label(), "3");
    EXPECT_EQ(bus.Bus().m_FollowerComponent->GetFollowSpeed(), 1.0f);
    EXPECT_FALSE(bus.Bus().CanMove);
}

TEST(BusController, RivalsFillingTheLastSeatLoseTheLevelLater) {
    BusGame bus;
    bus.Bus().OneMorePersonEntered();
    EXPECT_EQ(bus.Label(), "2");
    bus.game.Frames(3);
    bus.Bus().OneMorePersonEntered();
    EXPECT_EQ(bus.Label(), "1");
    EXPECT_EQ(bus.Pops(), 0); // no vibration before the last seat
    EXPECT_FALSE(bus.Bus().CanMove);
    EXPECT_TRUE(bus.events->Seen.empty());

    bus.Bus().OneMorePersonEntered();
    EXPECT_EQ(bus.Label(), "0");
    EXPECT_EQ(bus.Pops(), 1);
    EXPECT_TRUE(bus.Bus().CanMove);
    EXPECT_TRUE(bus.game.Flags().LevelFailed);
    EXPECT_EQ(bus.events->Seen, std::vector<std::string>{"AllSeatsOccupied"});

    // The failure comes 1.8 s later on real time, paused game or not.
    bus.game.world->Time().TimeScale = 0;
    bus.game.Seconds(1.7f);
    EXPECT_EQ(bus.events->Count("OnLevelFailed"), 0);
    bus.game.Seconds(0.2f);
    EXPECT_EQ(bus.events->Count("OnLevelFailed"), 1);
}

TEST(BusController, ThePlayerBoardingWinsAndLaterArrivalsChangeNothing) {
    BusGame bus;
    bus.Bus().OneMorePersonEntered();
    bus.Bus().StartBus();
    EXPECT_TRUE(bus.Bus().CanMove); // leaves at once with seats still free
    EXPECT_EQ(bus.Label(), "2");    // read before the player is counted
    EXPECT_EQ(bus.Pops(), 1);
    EXPECT_FALSE(bus.game.Flags().LevelCompleted);
    bus.game.Seconds(0.05f);
    EXPECT_TRUE(bus.game.Flags().LevelCompleted);
    EXPECT_EQ(bus.Bus().GetEnteredCount(), 2);

    bus.Bus().OneMorePersonEntered();
    bus.Bus().OneMorePersonEntered();
    bus.Bus().StartBus();
    EXPECT_EQ(bus.Bus().GetEnteredCount(), 2);
    EXPECT_EQ(bus.Label(), "2");
    EXPECT_EQ(bus.Pops(), 1);
    bus.game.Seconds(1.8f);
    EXPECT_EQ(bus.events->Seen, std::vector<std::string>{"OnLevelCompleted"});
}

// The two ways a level could be decided twice: each must end in exactly one outcome.
TEST(BusController, TheLevelIsDecidedOnce) {
    struct Case {
        const char* what;
        std::vector<char> arrivals; // 'b' a rival, 'p' the player; 10 ms apart
        const char* outcome;
        const char* label;
    };
    const Case cases[] = {
        // A rival takes the last seat inside the 30 ms before the player is counted aboard.
        {"rival just after the player", {'b', 'b', 'p', 'b'}, "OnLevelCompleted", "1"},
        // The player comes to a full bus; more rivals come too.
        {"player after the last seat", {'b', 'b', 'b', 'p', 'b', 'b'}, "OnLevelFailed", "0"},
    };
    for (const Case& c : cases) {
        BusGame bus;
        for (char who : c.arrivals) {
            if (who == 'b')
                bus.Bus().OneMorePersonEntered();
            else
                bus.Bus().StartBus();
            bus.game.world->Step(0.01f);
        }
        bus.game.Seconds(2.5f);
        EXPECT_EQ(bus.events->Count("OnLevelCompleted") + bus.events->Count("OnLevelFailed"), 1)
            << c.what;
        EXPECT_EQ(bus.events->Count(c.outcome), 1) << c.what;
        EXPECT_EQ(bus.Label(), c.label) << c.what;
        EXPECT_EQ(bus.Pops(), 1) << c.what;
        EXPECT_NE(bus.game.Flags().LevelCompleted, bus.game.Flags().LevelFailed) << c.what;
    }
}

TEST(BusController, ItAcceleratesToExactlyItsTopSpeed) {
    BusGame bus;
    bus.Bus().StartBus();
    float last = 1.0f;
    for (int i = 0; i < 120; ++i) {
        bus.game.Frames(1);
        const float speed = bus.Bus().m_FollowerComponent->GetFollowSpeed();
        EXPECT_GE(speed, last);
        EXPECT_LE(speed, 10.0f);
        last = speed;
    }
    EXPECT_EQ(last, 10.0f);
    EXPECT_FALSE(bus.Bus().CanMove);
}

TEST(BusController, QuickArrivalsEndAtTheScaleBeforeTheFirst) {
    BusGame bus(5);
    ls::Transform& t = bus.Bus().GetTransform();
    for (int i = 0; i < 4; ++i) {
        bus.Bus().OneMorePersonEntered();
        bus.game.Frames(3);
        EXPECT_GT(t.GetLocalScale().x, 2.0f);
    }
    bus.game.Seconds(0.5f);
    EXPECT_EQ(t.GetLocalScale(), glm::vec3(2.0f));
}

TEST(BusController, VibrationFollowsTheSettingAndTheLevelIsDecidedWithoutASoundManager) {
    BusGame bus(1);
    bus.game.storage->SettingsPanelVariables.Haptics(false);
    // No sound manager is authored here: its pop fails, is logged, and the level still fails.
    ls::LogCapture log;
    bus.Bus().OneMorePersonEntered();
    EXPECT_EQ(bus.Pops(), 0);
    EXPECT_EQ(bus.events->Seen, std::vector<std::string>{"AllSeatsOccupied"});
    bus.game.Seconds(2.0f);
    EXPECT_EQ(bus.events->Count("OnLevelFailed"), 1);
}

TEST(BusController, ALevelReloadedBeforeTheOutcomeCancelsIt) {
    BusGame bus;
    bus.Bus().StartBus();
    bus.game.game->RestartLevel();
    bus.game.Seconds(2.5f);
    EXPECT_EQ(bus.events->Count("OnLevelCompleted"), 0);
    EXPECT_FALSE(bus.game.Flags().LevelCompleted);
    EXPECT_EQ(bus.Label(), "3"); // the new level's bus

    // A call falling due in the very frame the old bus is still being unloaded decides nothing.
    bus.Bus().StartBus();
    bus.game.world->Step(0.02f);
    bus.game.game->RestartLevel();
    bus.game.world->Step(0.02f); // the player would be counted aboard now
    EXPECT_FALSE(bus.game.Flags().LevelCompleted);
    bus.game.Seconds(2.5f);
    EXPECT_EQ(bus.events->Count("OnLevelCompleted"), 0);
}

} // namespace
