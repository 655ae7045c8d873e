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
#include "support/game_fixture.hpp"

namespace lstest {

using Json = nlohmann::json;

class GameplayFixture {
public:
    // A GameConfig asset listing `levels`, with on-foot speeds of 10 (top) and 5 (per second).
    static Json Config(const std::vector<std::string>& levels);

    // A level root with a Level component and the given children.
    static Json Level(std::string name, Json children = Json::array());

    GameplayFixture(const std::vector<std::pair<std::string, Json>>& templates, const Json& config);

    // The game's own content directory. Errors in files whose path starts with one of
    // `mustLoad` fail the test; others (another part of the game still being written) do not.
    GameplayFixture(const std::filesystem::path& directory,
                    const std::vector<std::string>& mustLoad);

private:
    void Build();

public:
    ~GameplayFixture();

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
    LS_OBJECT(EventLog, ls::Component, "EventLog")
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
