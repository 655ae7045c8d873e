/*
 * Forwards the level events of the game manager to the analytics client as progression events. The
 * handlers are subscribed only while the component is enabled, and all three go through one helper
 * that adds the level's name.
 */
#include "services/ga.hpp"

#include "core/game_manager_base.hpp"
#include "core/level.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/services/analytics.hpp"

using BrindleSDK::GameManagerBase;

namespace {

// The name is read at the moment of sending, so Level::Instance must be set whenever a level event
// fires.
void Send(ls::ProgressionStatus status) {
    ls::Analytics::Current().NewProgressionEvent(status,
                                                 Level::Instance->GetGameObject().GetName());
}

} // namespace

void GA::Start() {
    ls::Analytics::Current().Initialize();
}

void GA::OnEnable() {
    GameManagerBase::OnLevelStarted.Subscribe<&GA::OnLevelStart>(this);
    GameManagerBase::OnLevelCompleted.Subscribe<&GA::OnLevelFinished>(this);
    GameManagerBase::OnLevelFailed.Subscribe<&GA::OnLevelFailed>(this);
}

// Mirrors OnEnable one for one; a subscription left behind would keep reporting while the
// component is disabled.
void GA::OnDisable() {
    GameManagerBase::OnLevelStarted.Unsubscribe<&GA::OnLevelStart>(this);
    GameManagerBase::OnLevelCompleted.Unsubscribe<&GA::OnLevelFinished>(this);
    GameManagerBase::OnLevelFailed.Unsubscribe<&GA::OnLevelFailed>(this);
}

void GA::OnLevelStart() {
    Send(ls::ProgressionStatus::Start);
}
void GA::OnLevelFinished() {
    Send(ls::ProgressionStatus::Complete);
}
void GA::OnLevelFailed() {
    Send(ls::ProgressionStatus::Fail);
}
