#include "traffic/bus_controller.hpp"

#include <algorithm>
#include <string>

#include "core/game_manager.hpp"
#include "core/storage_manager.hpp"
#include "feedback/haptics_manager.hpp"
#include "feedback/sound_manager.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"
#include "platform/tween/tween.hpp"

using BrindleSDK::GameManager;
using BrindleSDK::GameManagerBase;

void BusController::Reflect(ls::FieldTable<BusController>& t) {
    t.Field("SeatsText", &BusController::SeatsText)
        .Field("m_FollowerComponent", &BusController::m_FollowerComponent)
        .Field("m_AccelerationRate", &BusController::m_AccelerationRate)
        .Field("m_InitialSpeed", &BusController::m_InitialSpeed)
        .Field("MaxSpeed", &BusController::MaxSpeed)
        .Field("totalNumberOfSeatsAvailable", &BusController::totalNumberOfSeatsAvailable)
        .Field("PunchScale", &BusController::PunchScale)
        .Field("PunchEaseTime", &BusController::PunchEaseTime)
        .Field("ScaleEase", &BusController::ScaleEase)
        .Field("CanMove", &BusController::CanMove);
}

void BusController::Awake() {
    Instance = this;
}

void BusController::OnEnable() {
    GameManagerBase::EndSequence.Subscribe<&BusController::EndSequence>(this);
    m_FollowerComponent->SetFollowSpeed(m_InitialSpeed);
    SeatsText->SetText(std::to_string(totalNumberOfSeatsAvailable));
}

void BusController::OnDisable() {
    GameManagerBase::EndSequence.Unsubscribe<&BusController::EndSequence>(this);
}

void BusController::OnDestroy() {
    ls::Tweens::Kill(GetTransform());
}

void BusController::LateUpdate() {
    if (!CanMove) return;
    float followSpeed =
        m_FollowerComponent->GetFollowSpeed() + GetWorld().Time().DeltaTime * m_AccelerationRate;
    if (followSpeed >= MaxSpeed) {
        followSpeed = MaxSpeed;
        CanMove = false;
    }
    m_FollowerComponent->SetFollowSpeed(followSpeed);
}

void BusController::EndSequence() {
    m_FollowerComponent->SetFollow(true);
}

void BusController::OneMorePersonEntered() {
    auto& flags = GameManager::Instance()->GloabalReferences;
    // The level is decided once: after the player boarded or the last seat went, the bus
    // neither counts nor punches, so the label never drops below 0 and the level never gets
    // both a completion and a failure.
    if (flags.LevelCompleted || m_Decided) return;
    PunchIn();
    ++EnteredCount;
    if (EnteredCount >= totalNumberOfSeatsAvailable) {
        m_Decided = true;
        PopFeedback();
        CanMove = true;
        flags.LevelFailed = true;
        GameManager::Instance()->InvokeAllSeatsOccupied();
        ls::Tweens::DelayedCall(
            *this, OutcomeDelay,
            [this] {
                if (!IsUnloading()) GameManager::Instance()->LevelFail();
            },
            true);
    }
    ShowFreeSeats();
}

void BusController::StartBus() {
    if (GameManager::Instance()->GloabalReferences.LevelFailed || m_Decided) return;
    m_Decided = true;
    PunchIn();
    CanMove = true; // the bus leaves at once, whatever seats are still free
    ls::Tweens::DelayedCall(
        *this, BoardingDelay,
        [this] {
            if (IsUnloading()) return;
            ++EnteredCount;
            GameManager::Instance()->GloabalReferences.LevelCompleted = true;
        },
        true);
    ls::Tweens::DelayedCall(
        *this, OutcomeDelay,
        [this] {
            if (!IsUnloading()) GameManager::Instance()->LevelComplete();
        },
        true);
    PopFeedback();
    // Read before the player is counted; the label is not refreshed afterwards.
    ShowFreeSeats();
}

// The outcome calls are dropped with the bus when its level goes; until the end of that frame
// the bus still lives, and a call falling due then must not decide the level loaded after it.
bool BusController::IsUnloading() const {
    return GetGameObject().IsMarkedForDestroy();
}

void BusController::PopFeedback() {
    // The haptics manager applies the player's vibration setting. Feedback is guarded on its
    // own: a sound manager without its audio sources must not stop the bus deciding the level.
    ls::Guarded(this, "BusController pop vibration",
                [] { HapticsManager::Instance()->SmallPop(); });
    ls::Guarded(this, "BusController BusPop", [] { SoundManager::Instance()->BusPop(); });
}

void BusController::ShowFreeSeats() {
    SeatsText->SetText(std::to_string(std::max(0, totalNumberOfSeatsAvailable - EnteredCount)));
}

// Quick arrivals in a row still end at the scale the bus had before the first of them.
void BusController::PunchIn() {
    m_Punch.PunchIn(GetTransform(), PunchScale, PunchEaseTime, ScaleEase);
}
