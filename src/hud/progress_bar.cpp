#include "hud/progress_bar.hpp"

#include "core/extension_methods.hpp"
#include "core/game_manager_base.hpp"
#include "core/level_manager.hpp"
#include "hud/hud_manager.hpp"

using BrindleSDK::GameManagerBase;

void ProgressBar::Reflect(ls::FieldTable<ProgressBar>& t) {
    t.Field("FillImage", &ProgressBar::FillImage).Field("Spline", &ProgressBar::Spline);
}

void ProgressBar::GetRef() {
    FillImage = ExtensionMethods::FindDeepChild<ls::Image>(&HUDManager::Instance()->GetTransform(),
                                                           "fillimg");
}

void ProgressBar::OnEnable() {
    // Once, when the HUD is created, before the event is wired (Awake is sealed by Singleton).
    if (!m_SetUp) {
        m_SetUp = true;
        GetRef();
    }
    GameManagerBase::OnLevelStarted.Subscribe<&ProgressBar::OnLevelStarted>(this);
}

void ProgressBar::OnDisable() {
    GameManagerBase::OnLevelStarted.Unsubscribe<&ProgressBar::OnLevelStarted>(this);
}

void ProgressBar::OnLevelStarted() {
    Spline = LevelManager::Instance()->CurrentLevel->Spline;
}

void ProgressBar::UpdateProgressBar() {
    const ls::Path* path = Spline->GetPath();
    double total = path ? path->CalculateLength(0.0, 1.0) : 0.0;
    double travelled = path ? path->CalculateLength(0.0, Spline->GetPercent()) : 0.0;
    // A path of no length (or none at all) has nothing to show yet: empty, never NaN.
    float fill = total > 0.0 ? float(travelled / total) : 0.0f;
    FillImage->SetFillAmount(fill);
}
