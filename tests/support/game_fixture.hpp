#pragma once
// The real game in a test: the content of content/, a World with every runtime system (in
// memory, or with a data directory), the starting scene loaded, and helpers to step and tap.
//
//   GameFixture game;                 // loads content/ and the scene "main"
//   game.Frames(10);                  // ten frames of 1/60 s
//   game.Tap("startbutton");          // press and release at the element's centre
//   game.Hold("touchfield"); ... game.Release();

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/register_game_types.hpp"
#include "platform/audio/audio.hpp"
#include "platform/content/content.hpp"
#include "platform/register/install.hpp"
#include "platform/register/register_types.hpp"
#include "platform/ui/ui.hpp"

namespace lstest {

// The game's content, loaded once for the whole test program.
ls::ContentLibrary& GameContent();

// A World with every runtime system, in memory and gathering no render data, holding the assets
// of `content` when one is given: where a test of code that never draws starts.
std::unique_ptr<ls::World> HeadlessWorld(ls::ContentLibrary* content = nullptr);

struct GameFixtureOptions {
    std::filesystem::path DataDirectory; // empty: memory only
    std::string Scene = "main";
    uint64_t Seed = 1;
    ls::WallClock Clock; // empty: the system clock
    // Fill a RenderFrame every frame; only tests that read the render data ask for it.
    bool GatherRender = false;
};

class GameFixture {
public:
    explicit GameFixture(GameFixtureOptions options = {});
    ~GameFixture();

    ls::UiInput& ui() { return *world->GetSystem<ls::UiInput>(); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            world->Step(dt);
    }
    void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(int(s / dt + 0.5f), dt); }
    bool Tap(const std::string& element) {
        auto centre = ui().ElementCenter(element, world.get());
        if (!centre) return false;
        ui().Press(0, centre->x, centre->y);
        Frames(1);
        ui().Release(0);
        Frames(1);
        return true;
    }
    bool Hold(const std::string& element) {
        auto centre = ui().ElementCenter(element, world.get());
        if (!centre) return false;
        ui().Press(0, centre->x, centre->y);
        return true;
    }
    void Release() { ui().Release(0); }

    std::unique_ptr<ls::World> world;
};

} // namespace lstest
