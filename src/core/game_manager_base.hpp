#pragma once
// GameManagerBase: the hub of the game's events. Nine static events announce the life of a
// level; components subscribe when they become active and unsubscribe when they become inactive.
// The raisers are virtual so GameManager can do the level work around each announcement.

#include "core/public_event.hpp"
#include "core/singleton.hpp"

namespace BrindleSDK {

class GameManager;

class GameManagerBase : public Singleton<GameManager> {
    LS_OBJECT(GameManagerBase, Singleton<GameManager>, "BrindleSDK.GameManagerBase")
public:
    using GameEvents = ls::Event<>;
    using CurrencyEvent = ls::Event<int>;

    static inline PublicEvent<GameEvents> OnLevelLoaded;
    static inline PublicEvent<GameEvents> OnLevelStarted;
    static inline PublicEvent<GameEvents> OnLevelCompleted;
    static inline PublicEvent<GameEvents> OnLevelFailed;
    static inline PublicEvent<GameEvents> ResetLvl;
    static inline PublicEvent<GameEvents> Oncamerachange;
    static inline PublicEvent<GameEvents> EndSequence;
    static inline PublicEvent<GameEvents> AllSeatsOccupied;
    static inline PublicEvent<CurrencyEvent> OnCurrencyChanged;

    // The raisers, one per event.
    virtual void LoadLevel() { OnLevelLoaded.Raise(); }
    virtual void StartEndSequence() { EndSequence.Raise(); }
    virtual void StartLevel() { OnLevelStarted.Raise(); }
    virtual void CallONcamerachange() { Oncamerachange.Raise(); }
    virtual void LevelComplete() { OnLevelCompleted.Raise(); }
    virtual void LevelFail() { OnLevelFailed.Raise(); }
    virtual void ResetLevel() { ResetLvl.Raise(); }
    virtual void CurrencyChanged(int Currency) { OnCurrencyChanged.Raise(Currency); }
    virtual void InvokeAllSeatsOccupied() { AllSeatsOccupied.Raise(); }
};

} // namespace BrindleSDK
