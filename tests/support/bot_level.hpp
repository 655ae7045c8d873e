#pragma once
// A level for rival tests: the runner level (player on a straight path, bus with three seats)
// with one rival bot on its own straight path of the given length beside the player's.
//
// Tuning: bots 8 top speed, 4 per second (IOBot), coasting 20 per second, authored Stopped.
// Physics steps are of 0.02 s.

#include <string>

#include "core/level.hpp"
#include "platform/scene/time.hpp"
#include "runner/io_bots.hpp"
#include "support/runner_level.hpp"

namespace lstest {

constexpr float kBotTop = 8.0f;
constexpr float kBotRate = 4.0f;
constexpr float kStepDt = 0.02f;

Json BotObject(const std::string& name, const std::string& path);

Json BotLevel(float botPathLength, Json extra = Json::array());

Json BotConfig();

// A game with the bot level loaded and, unless told otherwise, started.
struct BotGame {
    explicit BotGame(float botPathLength = 100, bool start = true, Json extra = Json::array(),
                     const Json& config = BotConfig())
        : game({{"bots", BotLevel(botPathLength, std::move(extra))}}, config) {
        game.Frames(1, kStepDt);
        if (start) game.game->StartLevel();
    }
    // Exactly n physics steps: frames of half a step, so no frame runs two.
    void Steps(int n) {
        const ls::Time& time = game.world->Time();
        for (int done = 0; done < n;) {
            const double before = time.FixedNow;
            game.Frames(1, kStepDt / 2);
            done += time.FixedNow > before;
        }
    }
    // A direct child of the level by name.
    ls::GameObject& Child(const std::string& name) {
        return ::Level::Instance->GetTransform().Find(name)->GetGameObject();
    }
    IOBots& Rival(const std::string& name = "Rival") { return *Child(name).GetComponent<IOBots>(); }
    BusController& Bus() { return *BusController::Instance; }

    GameplayFixture game;
};

} // namespace lstest
