#pragma once
// BusController: the bus at the end of every level. It counts the persons who reach it, shows
// the free seats above its roof, punches its scale for every arrival and decides the level once:
// the player boarding first wins it, the rivals taking the last seat first lose it.

#include "core/scale_punch.hpp"
#include "platform/path/path_follower.hpp"
#include "platform/render/text_label_3d.hpp"
#include "platform/tween/ease.hpp"

class BusController : public ls::Component {
    LS_OBJECT(BusController, ls::Component, "BusController")
public:
    // Seconds from the deciding arrival to the level's completion or failure.
    static constexpr float OutcomeDelay = 1.8f;
    // Seconds from the player's arrival to the player being counted aboard.
    static constexpr float BoardingDelay = 0.03f;

    // The bus of the loaded level.
    static inline ls::Ref<BusController> Instance;

    ls::Ref<ls::TextLabel3D> SeatsText;
    ls::Ref<ls::PathFollower> m_FollowerComponent;
    float m_AccelerationRate = 0;
    float m_InitialSpeed = 0;
    float MaxSpeed = 0;
    int totalNumberOfSeatsAvailable = 0;
    float PunchScale = 1;
    float PunchEaseTime = 0;
    ls::Ease ScaleEase = ls::Ease::OutQuad;
    // True while the bus accelerates away.
    bool CanMove = false;

    // A rival reached the door.
    void OneMorePersonEntered();
    // The player reached the door.
    void StartBus();

    int GetEnteredCount() const { return EnteredCount; }
    // True once an arrival has decided the level (player aboard, or the last seat taken).
    bool IsDecided() const { return m_Decided; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void Reflect(ls::FieldTable<BusController>& t);

private:
    void EndSequence();
    void PunchIn();
    void ShowFreeSeats();
    void PopFeedback(); // one pop vibration, then BusPop
    bool IsUnloading() const;

    int EnteredCount = 0;
    bool m_Decided = false;
    ScalePunch m_Punch;
};
