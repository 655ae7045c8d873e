#pragma once
// A level for runner tests: the player's runner on a straight path of a given length along +Z,
// ending at a bus with three seats, and a full-screen touch field on a canvas.
//
// Tuning: on foot 10 top speed, 5 per second (GameplayFixture::Config); coasting 20 per second;
// the run animation is updated once a hold has lasted over 0.25 s.

#include <string>

#include "runner/ibot_interface.hpp"
#include "runner/imodifiers.hpp"
#include "runner/input_controller.hpp"
#include "runner/io_bots.hpp"
#include "runner/player_runner.hpp"
#include "support/gameplay_fixture.hpp"
#include "traffic/bus_controller.hpp"

namespace lstest {

Json RunnerLevel(float pathLength);

// A game with one runner level, loaded and (unless told otherwise) started.
struct RunnerGame {
    explicit RunnerGame(float pathLength = 100, bool start = true)
        : game({{"run", RunnerLevel(pathLength)}}, GameplayFixture::Config({"run"})) {
        game.Frames(1);
        if (start) game.game->StartLevel();
    }
    PlayerV2& Runner() { return *PlayerV2::Instance; }
    InputController& Input() { return *InputController::Instance; }
    ls::PathFollower& Follower() { return *Runner().PathFollower; }
    BusController& Bus() { return *BusController::Instance; }

    GameplayFixture game;
};

// A pick-up as a runner sees it (the player's or a rival's), counting the runner's calls.
class FakePickUp : public ls::Component, public Imodifiers, public IBotInterface {
    LS_OBJECT(FakePickUp, ls::Component, "FakePickUp")
public:
    int Moves = 0;
    int Stops = 0;
    void OnContact(ls::Collider&) override {}
    void Move(PlayerV2&) override { ++Moves; }
    void Move(IOBots&) override { ++Moves; }
    void Stop(PlayerV2& runner) override { CountStop(runner); }
    void Stop(IOBots& bot) override { CountStop(bot); }

private:
    void CountStop(RunnerMotion& runner) {
        ++Stops;
        runner.Stopped = true;
    }
};

} // namespace lstest
