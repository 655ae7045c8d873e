#pragma once
// GameConfig: the game's tuning, authored in content/config/ and reached as
// BrindleSDK::GameConfig::Instance().
//
//   {"type": "GameConfig", "name": "GameConfig", "fields": {
//       "Levels":   {"LevelsPrefabs": [{"template": "level_01"}, ...]},
//       "HUD":      {"PunchEase": "OutBack", "PunchTime": 0.2, ...},
//       "Gameplay": {"Human": {"MaxSpeed": 6, "AccelearationRate": 3}, ...}}}
//
// The code gives no tuning values: a field the file leaves out is 0, false or empty. The game
// reads it as read-only, except HUD.CurrencyImgScaleFactor, which the HUD overwrites at run time.

#include <vector>

#include "core/singleton_asset.hpp"
#include "platform/tween/ease.hpp"

namespace BrindleSDK {

struct ModifierProperties {
    float MaxSpeed = 0;          // highest follow speed along the path
    float AccelearationRate = 0; // follow-speed gain per second
    static void Reflect(ls::FieldTable<ModifierProperties>& t);
};

struct Levels {
    std::vector<ls::TemplateRef> LevelsPrefabs; // level n uses entry (n - 1) mod count
    static void Reflect(ls::FieldTable<Levels>& t);
};

// Tuning of the screen tweens and toggles. An easing left out is the tween library's default
// (OutQuad), as an unset easing means in the tween calls.
struct HUD {
    ls::Ease PunchEase = ls::Ease::OutQuad;
    float PunchTime = 0;
    float PunchScale = 0;
    float Scale = 0;
    float ScaleTime = 0;
    ls::Ease Tween = ls::Ease::OutQuad;
    float CurrencyImgScaleFactor = 0;
    float TapToStartScale = 0; // authored, read by nothing
    float MoveFactor = 0;
    float ToggleTime = 0;
    static void Reflect(ls::FieldTable<HUD>& t);
};

struct Gameplay {
    ModifierProperties Human;
    ModifierProperties InjuredHuman;
    ModifierProperties IOBot;
    ModifierProperties SkateBoardSpeed;
    ModifierProperties bicycleSpeed;
    ModifierProperties shoeSpeed;
    bool ShowModifierButtons = false;
    float HealingTime = 0;
    float MaxSpeedForWindEffect = 0;
    static void Reflect(ls::FieldTable<Gameplay>& t);
};

class GameConfig final : public SingletonAsset<GameConfig> {
    LS_OBJECT(GameConfig, SingletonAsset<GameConfig>, "GameConfig")
public:
    static constexpr const char* FullName = "BrindleSDK.GameConfig";

    ::BrindleSDK::Levels Levels;
    ::BrindleSDK::HUD HUD;
    ::BrindleSDK::Gameplay Gameplay;

    static void Reflect(ls::FieldTable<GameConfig>& t);
};

} // namespace BrindleSDK
