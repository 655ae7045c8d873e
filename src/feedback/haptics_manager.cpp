#include "feedback/haptics_manager.hpp"

#include "core/storage_manager.hpp"
#include "platform/services/haptics.hpp"

void HapticsManager::Initialize() {
    ls::Haptics::Current().Initialize();
}

bool HapticsManager::IsEnabled() {
    return StorageManager::Instance()->SettingsPanelVariables.Haptics();
}

void HapticsManager::SmallPop() {
    // The vibration switch is read on every request, so turning it off silences the next pop.
    if (!IsEnabled()) {
        ls::Log::Debug("HapticsManager: vibration is off, no pop");
        return;
    }
    ls::Haptics::Current().Pop();
}
