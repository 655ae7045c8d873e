#pragma once
// StorageManager: the game's storage, with a reset for authored bindings.

#include "core/storage_manager_base.hpp"

class StorageManager : public StorageManagerBase {
    LS_OBJECT(StorageManager, StorageManagerBase, "StorageManager")
public:
    // Back to level 1 and no currency; the settings flags and the first-run marker stay.
    void ResetPrefs();
};
