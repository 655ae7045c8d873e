/*
 * Ties the tuning structs' members to the field names used in authored content. Each struct lists
 * its own members and GameConfig lists the three sections, so a value is reached section by
 * section, as in Gameplay, Human, MaxSpeed. The strings are the content's keys: a renamed C++
 * member needs no content change, but a changed string no longer matches files written with the
 * old one.
 */
#include "core/game_config.hpp"

namespace BrindleSDK {

void ModifierProperties::Reflect(ls::FieldTable<ModifierProperties>& t) {
    // This spelling of AccelearationRate is part of the content format.
    t.Field("MaxSpeed", &ModifierProperties::MaxSpeed)
        .Field("AccelearationRate", &ModifierProperties::AccelearationRate);
}

void Levels::Reflect(ls::FieldTable<Levels>& t) {
    t.Field("LevelsPrefabs", &Levels::LevelsPrefabs);
}

void HUD::Reflect(ls::FieldTable<HUD>& t) {
    t.Field("PunchEase", &HUD::PunchEase)
        .Field("PunchTime", &HUD::PunchTime)
        .Field("PunchScale", &HUD::PunchScale)
        .Field("Scale", &HUD::Scale)
        .Field("ScaleTime", &HUD::ScaleTime)
        .Field("Tween", &HUD::Tween)
        .Field("CurrencyImgScaleFactor", &HUD::CurrencyImgScaleFactor)
        .Field("TapToStartScale", &HUD::TapToStartScale)
        .Field("MoveFactor", &HUD::MoveFactor)
        .Field("ToggleTime", &HUD::ToggleTime);
}

void Gameplay::Reflect(ls::FieldTable<Gameplay>& t) {
    // The first six entries are nested ModifierProperties objects, the last three plain values.
    t.Field("Human", &Gameplay::Human)
        .Field("InjuredHuman", &Gameplay::InjuredHuman)
        .Field("IOBot", &Gameplay::IOBot)
        .Field("SkateBoardSpeed", &Gameplay::SkateBoardSpeed)
        .Field("bicycleSpeed", &Gameplay::bicycleSpeed)
        .Field("shoeSpeed", &Gameplay::shoeSpeed)
        .Field("ShowModifierButtons", &Gameplay::ShowModifierButtons)
        .Field("HealingTime", &Gameplay::HealingTime)
        .Field("MaxSpeedForWindEffect", &Gameplay::MaxSpeedForWindEffect);
}

void GameConfig::Reflect(ls::FieldTable<GameConfig>& t) {
    t.Field("Levels", &GameConfig::Levels)
        .Field("HUD", &GameConfig::HUD)
        .Field("Gameplay", &GameConfig::Gameplay);
}

} // namespace BrindleSDK
