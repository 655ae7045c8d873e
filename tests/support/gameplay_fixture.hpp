#pragma once
// A small game for gameplay tests: a World with every runtime system (preferences in memory),
// the three core managers, and content written in the test itself.
//
//   GameplayFixture game({{"lvl", LevelJson()}}, GameplayFixture::Config({"lvl"}));
//   game.Frames(1);                       // GameManager::Start loads the stored level
//   game.Triggers                         // every animator trigger fired, in order
//
// The HUD, sound and pool managers are not part of it: calls into them meet fallback managers
// without authored references, whose errors are logged (and kept quiet on the console).

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/level_manager.hpp"
#include "core/register_game_types.hpp"
#include "core/storage_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio.hpp"
#include "platform/content/content.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/register/install.hpp"
#include "platform/register/register_types.hpp"

namespace lstest {

using Json = nlohmann::json;

class GameplayFixture {
public:
    // A GameConfig asset listing `levels`, with on-foot speeds of 10 (top) and 5 (per second).
    static Json Config(const std::vector<std::string>& levels) {
        Json prefabs = Json::array();
        for (const auto& name : levels)
            prefabs.push_back({{"template", name}});
        return {{"type", "GameConfig"},
                {"name", "GameConfig"},
                {"fields",
                 {{"Levels", {{"LevelsPrefabs", prefabs}}},
                  {"Gameplay", {{"Human", {{"MaxSpeed", 10}, {"AccelearationRate", 5}}}}}}}};
    }

    // A level root with a Level component and the given children.
    static Json Level(std::string name, Json children = Json::array()) {
        return {{"name", std::move(name)},
                {"components", Json::array({{{"type", "Level"}}})},
                {"children", std::move(children)}};
    }

    GameplayFixture(const std::vector<std::pair<std::string, Json>>& templates,
                    const Json& config) {
        RegisterAllTypes();
        for (const auto& [name, root] : templates)
            if (!content.AddTemplate(name, root, name + ".json"))
                ADD_FAILURE() << "template " << name;
        if (!content.AddAssets(config, "config.json")) ADD_FAILURE() << "config";
        for (const auto& e : content.Errors())
            ADD_FAILURE() << e.ToString();
        Build();
    }

    // The game's own content directory. Errors in files whose path starts with one of
    // `mustLoad` fail the test; others (another part of the game still being written) do not.
    GameplayFixture(const std::filesystem::path& directory,
                    const std::vector<std::string>& mustLoad) {
        RegisterAllTypes();
        ls::AudioClip::SetContentRoot(directory);
        content.Load(directory);
        for (const auto& e : content.Errors())
            for (const auto& prefix : mustLoad)
                if (e.File.rfind(prefix, 0) == 0) ADD_FAILURE() << e.ToString();
        Build();
    }

private:
    void Build() {
        ls::Log::SetConsoleEnabled(false);
        ls::SetActiveContent(&content);
        world = std::make_unique<ls::World>();
        // Nothing here reads render data, so the frame gathers none.
        ls::PlatformSetup setup;
        setup.GatherRender = false;
        ls::InstallPlatformSystems(*world, std::move(setup));
        content.LoadAssets(*world);
        ls::Animator::SetRecorder(
            [this](const ls::Animator& a, std::string_view kind, std::string_view name, bool) {
                if (kind == "trigger") Triggers.push_back(std::string(name));
            });
        ls::GameObject& managers = world->CreateGameObject("Managers");
        game = &world->CreateGameObject("GameManager", &managers.GetTransform())
                    .AddComponent<BrindleSDK::GameManager>();
        levels = &world->CreateGameObject("LevelManager", &managers.GetTransform())
                      .AddComponent<LevelManager>();
        storage = &world->CreateGameObject("StorageManager", &managers.GetTransform())
                       .AddComponent<StorageManager>();
    }

public:
    ~GameplayFixture() {
        ls::Animator::SetRecorder(nullptr);
        world.reset();
        ls::SetActiveContent(nullptr);
        ls::Log::SetConsoleEnabled(true);
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            world->Step(dt);
    }
    void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(int(s / dt + 0.5f), dt); }
    // Frames of `dt` until `done()` holds or `seconds` have passed; the seconds it took.
    template <class F> float RunUntil(F done, float seconds, float dt = 1.0f / 60.0f) {
        float t = 0;
        while (!done() && t < seconds) {
            world->Step(dt);
            t += dt;
        }
        return t;
    }
    ls::PreferenceStore& Prefs() { return ls::PreferenceStore::Current(); }
    BrindleSDK::GloabalReferences& Flags() { return game->GloabalReferences; }

    ls::ContentLibrary content;
    std::unique_ptr<ls::World> world;
    BrindleSDK::GameManager* game = nullptr;
    LevelManager* levels = nullptr;
    StorageManager* storage = nullptr;
    std::vector<std::string> Triggers;
};

// Records, in order, which game events were raised while it lives.
class EventLog : public ls::Component {
    LS_OBJECT_INLINE(EventLog, ls::Component, "EventLog")
public:
    std::vector<std::string> Seen;
    void OnEnable() override {
        using B = BrindleSDK::GameManagerBase;
        B::OnLevelLoaded.Subscribe(this, &EventLog::Loaded);
        B::OnLevelStarted.Subscribe(this, &EventLog::Started);
        B::OnLevelCompleted.Subscribe(this, &EventLog::Completed);
        B::OnLevelFailed.Subscribe(this, &EventLog::Failed);
        B::ResetLvl.Subscribe(this, &EventLog::Reset);
        B::AllSeatsOccupied.Subscribe(this, &EventLog::AllSeats);
        B::OnCurrencyChanged.Subscribe(this, &EventLog::Currency);
    }
    void OnDisable() override {
        using B = BrindleSDK::GameManagerBase;
        B::OnLevelLoaded.Unsubscribe(this, &EventLog::Loaded);
        B::OnLevelStarted.Unsubscribe(this, &EventLog::Started);
        B::OnLevelCompleted.Unsubscribe(this, &EventLog::Completed);
        B::OnLevelFailed.Unsubscribe(this, &EventLog::Failed);
        B::ResetLvl.Unsubscribe(this, &EventLog::Reset);
        B::AllSeatsOccupied.Unsubscribe(this, &EventLog::AllSeats);
        B::OnCurrencyChanged.Unsubscribe(this, &EventLog::Currency);
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& s : Seen)
            n += s == name;
        return n;
    }

private:
    void Loaded() { Seen.push_back("OnLevelLoaded"); }
    void Started() { Seen.push_back("OnLevelStarted"); }
    void Completed() { Seen.push_back("OnLevelCompleted"); }
    void Failed() { Seen.push_back("OnLevelFailed"); }
    void Reset() { Seen.push_back("ResetLvl"); }
    void AllSeats() { Seen.push_back("AllSeatsOccupied"); }
    void Currency(int value) { Seen.push_back("OnCurrencyChanged(" + std::to_string(value) + ")"); }
};

} // namespace lstest
