#pragma once
// Level 1 of content/ as the headless program plays it, for the benchmark programs: the content,
// a World with every runtime system (in memory), the starting scene, and the built-in player
// tapping start and holding the touch field.
#include <memory>

#include "app/autoplay.hpp"
#include "app/game_probe.hpp"
#include "core/first_run.hpp"
#include "core/register_game_types.hpp"
#include "platform/audio/audio.hpp"
#include "platform/content/content.hpp"
#include "platform/register/install.hpp"
#include "platform/scene/time.hpp"
#include "platform/ui/ui.hpp"

namespace bench {

inline constexpr float kFrame = 1.0f / 60.0f;

inline ls::ContentLibrary& Content() {
    static ls::ContentLibrary* library = [] {
        RegisterAllTypes();
        ls::AudioClip::SetContentRoot(LASTSEAT_CONTENT_DIR);
        auto* lib = new ls::ContentLibrary();
        lib->Load(LASTSEAT_CONTENT_DIR);
        return lib;
    }();
    return *library;
}

// The game as the headless program runs it, in memory, with the start screen tapped and the
// player holding the touch field: level 1 running.
struct Game {
    std::unique_ptr<ls::World> World;
    lsapp::Autoplay Player;

    explicit Game(bool gatherRender) {
        ls::ContentLibrary& content = Content();
        ls::SetActiveContent(&content);
        World = std::make_unique<ls::World>();
        ls::PlatformSetup setup;
        setup.GatherRender = gatherRender;
        ls::InstallPlatformSystems(*World, std::move(setup));
        content.LoadAssets(*World);
        World->GetSystem<ls::UiInput>()->SetWindowSize(720, 1280);
        FirstRun::Decide();
        if (const ls::Template* scene = content.FindTemplate("main")) ls::LoadScene(*World, *scene);
    }
    ~Game() {
        World.reset();
        ls::SetActiveContent(nullptr);
    }
    bool Ok() const { return World && !World->Roots().empty(); }
    void Frame() {
        Player.Act(*World);
        World->Step(kFrame);
    }
    // Until the level runs (the start screen is gone and the runners move).
    bool StartLevel() {
        for (int i = 0; i < 600; ++i) {
            Frame();
            if (lsapp::LevelOutcome() == "none" && World->Time().UnscaledNow > 2.0) return true;
        }
        return false;
    }
};

} // namespace bench
