/*
 * Takes a snapshot of the running game from its manager singletons, as JSON for the trace and as
 * one line for people. Summary gathers the values and asks LevelOutcome for the result.
 * HumanSummary works on that JSON alone and touches no game state.
 */
#include "app/game_probe.hpp"

#include <cstdio>

#include "core/game_manager.hpp"
#include "core/storage_manager.hpp"
#include "hud/hud_manager.hpp"
#include "platform/scene/world.hpp"
#include "platform/ui/text.hpp"

namespace lsapp {

std::string LevelOutcome() {
    // Completed is tested first, so "won" is the answer when both flags are set.
    auto& refs = BrindleSDK::GameManager::Instance()->GloabalReferences;
    if (refs.LevelCompleted) return "won";
    if (refs.LevelFailed) return "lost";
    return "none";
}

int CurrentLevelNumber() {
    return StorageManager::Instance()->CurrentLevel();
}

nlohmann::json Summary(ls::World& world) {
    StorageManager* storage = StorageManager::Instance();
    HUDManager* hud = HUDManager::Instance();
    nlohmann::json screens = nlohmann::json::array();
    for (const auto& screen : hud->ActiveScreens)
        if (screen) screens.push_back(std::string(screen->GetName()));
    nlohmann::json labels = nlohmann::json::object();
    // A label that is not there leaves its key out, so a reader must not count on finding it.
    if (auto& level = hud->References.LevelTxt) labels["leveltxt"] = level->Value;
    if (auto& currency = hud->References.CurrencyTxt) labels["currencytxt"] = currency->Value;
    return {{"level", storage->CurrentLevel()},
            {"currency", storage->Wallet.Currency()},
            {"music", storage->SettingsPanelVariables.Music()},
            {"sfx", storage->SettingsPanelVariables.SFX()},
            {"haptics", storage->SettingsPanelVariables.Haptics()},
            {"screens", screens},
            {"labels", labels},
            {"outcome", LevelOutcome()}};
}

// "screens" must be present; the other fields have defaults. Summary does not set "frame": the
// caller adds it, or the line says 0 frames.
std::string HumanSummary(const nlohmann::json& s) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "after %ld frames: level %d is %s; currency %d; screens:", s.value("frame", 0L),
                  s.value("level", 0), s.value("outcome", std::string("?")).c_str(),
                  s.value("currency", 0));
    std::string out = line;
    for (const auto& screen : s["screens"])
        out += " " + screen.get<std::string>();
    return out;
}

} // namespace lsapp
