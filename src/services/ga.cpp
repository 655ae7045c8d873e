#include "services/ga.hpp"

#include "core/game_manager_base.hpp"
#include "core/level.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/services/analytics.hpp"

using BrindleSDK::GameManagerBase;

namespace {

void Send(ls::ProgressionStatus status) {
    ls::Analytics::Current().NewProgressionEvent(status,
                                                 Level::Instance->GetGameObject().GetName());
}

} // namespace

void GA::Start() {
    ls::Analytics::Current().Initialize();
}

void GA::OnEnable() {
    GameManagerBase::OnLevelStarted.Subscribe(this, &GA::OnLevelStart);
    GameManagerBase::OnLevelCompleted.Subscribe(this, &GA::OnLevelFinished);
    GameManagerBase::OnLevelFailed.Subscribe(this, &GA::OnLevelFailed);
}

void GA::OnDisable() {
    GameManagerBase::OnLevelStarted.Unsubscribe(this, &GA::OnLevelStart);
    GameManagerBase::OnLevelCompleted.Unsubscribe(this, &GA::OnLevelFinished);
    GameManagerBase::OnLevelFailed.Unsubscribe(this, &GA::OnLevelFailed);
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
