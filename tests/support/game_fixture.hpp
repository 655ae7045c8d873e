#pragma once
// The real game in a test: the content of content/, a World with every runtime system (in
// memory, or with a data directory), the starting scene loaded, and helpers to step and tap.
//
//   GameFixture game;                 // loads content/ and the scene "main"
//   game.Frames(10);                  // ten frames of 1/60 s
//   game.Tap("startbutton");          // press and release at the element's centre
//   game.Hold("touchfield"); ... game.Release();

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/first_run.hpp"
#include "core/register_game_types.hpp"
#include "platform/audio/audio.hpp"
#include "platform/content/content.hpp"
#include "platform/register/install.hpp"
#include "platform/register/register_types.hpp"
#include "platform/ui/ui.hpp"

namespace lstest {

inline ls::ContentLibrary& GameContent() {
    static ls::ContentLibrary* library = [] {
        RegisterAllTypes();
        ls::AudioClip::SetContentRoot(LASTSEAT_CONTENT_DIR);
        auto* lib = new ls::ContentLibrary();
        if (!lib->Load(LASTSEAT_CONTENT_DIR))
            for (const auto& e : lib->Errors())
                ADD_FAILURE() << e.ToString();
        return lib;
    }();
    return *library;
}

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
    explicit GameFixture(GameFixtureOptions options = {}) {
        ls::ContentLibrary& content = GameContent();
        ls::SetActiveContent(&content);
        ls::WorldOptions worldOptions;
        worldOptions.Seed = options.Seed;
        world = std::make_unique<ls::World>(worldOptions);
        ls::PlatformSetup setup;
        setup.DataDirectory = options.DataDirectory;
        setup.Clock = options.Clock;
        setup.GatherRender = options.GatherRender;
        ls::InstallPlatformSystems(*world, std::move(setup));
        content.LoadAssets(*world);
        ui().SetWindowSize(720, 1280);
        const ls::Template* scene = content.FindTemplate(options.Scene);
        if (!scene)
            ADD_FAILURE() << "no scene " << options.Scene;
        else if (FirstRun::Decide(), !ls::LoadScene(*world, *scene))
            ADD_FAILURE() << "scene " << options.Scene << " failed";
    }
    ~GameFixture() {
        world.reset();
        ls::SetActiveContent(nullptr);
    }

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
