#pragma once
// The real HUD (content/templates/hud.json) in a small game: the core managers, a sound
// manager with a looping music source, and one level whose player follows a 100-unit path.
//
//   HudGame game;                    // built; nothing has run its first frame yet
//   game.Prefs().SetInt("SFX", 0);   // stored settings, read by the first frame
//   game.Frames(1);                  // GameManager loads the level: the welcome screen
//   game.Tap("startbutton");
//
// Log lines are captured from the start, so set-up errors can be asserted on.

#include <fstream>
#include <string>
#include <vector>

#include "core/extension_methods.hpp"
#include "core/game_config.hpp"
#include "hud/hud_buttons.hpp"
#include "hud/hud_manager.hpp"
#include "hud/progress_bar.hpp"
#include "hud/settings_manager.hpp"
#include "platform/audio/audio.hpp"
#include "platform/ui/ui.hpp"
#include "support/gameplay_fixture.hpp"

namespace hudtest {

using lstest::Json;

Json ReadContent(const std::string& relative);

// Round numbers, so the tests can say where a tween ends and when.
Json HudTuning();

Json LevelWithPath(std::vector<std::vector<float>> points);

Json SoundTemplate();

Json HudConfig();

// What must be in place before the game is built: the log capture and the sounds folder.
struct Preamble {
    Preamble() { ls::AudioClip::SetContentRoot(LASTSEAT_CONTENT_DIR); }
    ls::LogCapture Log;
};

class HudGame : public Preamble, public lstest::GameplayFixture {
public:
    explicit HudGame(Json hud = ReadContent("templates/hud.json"),
                     Json level = LevelWithPath({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}}))
        : GameplayFixture(Templates(std::move(hud), std::move(level)), HudConfig()) {
        sound = ls::Instantiate(*world, *content.FindTemplate("sound"));
        root = ls::Instantiate(*world, *content.FindTemplate("hud"));
        if (!root) ADD_FAILURE() << "the HUD did not instantiate";
    }

    HUDManager& Hud() { return *HUDManager::Instance(); }
    ::Buttons& Buttons() { return HUDButtons::Instance()->Buttons; }
    SettingsManager& Settings() { return *SettingsManager::Instance(); }
    ProgressBar& Bar() { return *ProgressBar::Instance(); }
    const BrindleSDK::HUD& Tuning() { return BrindleSDK::GameConfig::Instance()->HUD; }

    // A HUD object by name (the first in the HUD's tree).
    ls::GameObject* Find(const std::string& name) {
        auto t = ExtensionMethods::FindDeepChild(&root->GetTransform(), name);
        if (!t) ADD_FAILURE() << "no HUD object " << name;
        return t ? &t->GetGameObject() : nullptr;
    }
    glm::vec3 ScaleOf(const std::string& name) {
        return Find(name)->GetTransform().GetLocalScale();
    }
    bool IsOn(const std::string& name) { return Find(name)->ActiveSelf(); }

    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (const auto& s : Hud().ActiveScreens)
            names.emplace_back(s ? s->GetName() : "<gone>");
        return names;
    }

    ls::UiInput& Ui() { return *world->GetSystem<ls::UiInput>(); }
    // Press and release on an element's centre, one frame each; false when it is not shown.
    bool Tap(const std::string& element) {
        auto centre = Ui().ElementCenter(element, world.get());
        if (!centre) return false;
        Ui().Press(0, centre->x, centre->y);
        Frames(1);
        Ui().Release(0);
        Frames(1);
        return true;
    }
    void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }

    ls::GameObject* root = nullptr;
    ls::GameObject* sound = nullptr;

private:
    static std::vector<std::pair<std::string, Json>> Templates(Json hud, Json level) {
        return {{"lvl", std::move(level)}, {"hud", std::move(hud)}, {"sound", SoundTemplate()}};
    }
};

} // namespace hudtest
