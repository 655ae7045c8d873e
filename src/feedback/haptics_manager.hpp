#pragma once
// HapticsManager: the game's one vibration, a short pop. Every request goes through SmallPop,
// which honours the stored vibration switch.

#include "core/singleton.hpp"

class HapticsManager : public BrindleSDK::Singleton<HapticsManager> {
    LS_OBJECT(HapticsManager, BrindleSDK::Singleton<HapticsManager>, "HapticsManager")
public:
    // Once per run, before the first pop (the game manager does it at start).
    static void Initialize();
    // One pop of the vibration service, unless the stored Haptics flag is off.
    void SmallPop();
    // Whether a pop would vibrate now: the stored Haptics flag, read afresh.
    static bool IsEnabled();
};
