#pragma once
// PoolManagerBase: the pool's authored list and the holders pre-baking made from it. Pre-baking
// is an authoring step (`lastseat pool prebake`): the holders and their copies are saved with the
// starting scene, so play never creates an object.

#include <vector>

#include "core/singleton.hpp"
#include "feedback/pool_holders.hpp"

class PoolManager;

class PoolManagerBase : public BrindleSDK::Singleton<PoolManager> {
    LS_OBJECT(PoolManagerBase, BrindleSDK::Singleton<PoolManager>, "PoolManagerBase")
public:
    std::vector<Item> Items;             // authored
    std::vector<HolderData> HoldersInfo; // written by pre-baking

    // Destroys the listed holders, then makes one holder per Item with its copies.
    void PreBake();
    // Destroys the listed holders only.
    void Clear();

    static void Reflect(ls::FieldTable<PoolManagerBase>& t) {
        t.Field("Items", &PoolManagerBase::Items)
            .Field("HoldersInfo", &PoolManagerBase::HoldersInfo);
    }

private:
    void CreateTypeHolders();
    void RemoveAllHolders();
    void GeneratePrefabs(const Item& i_Item, Holders& i_Holder);
};

// Singleton<PoolManager> needs PoolManager complete wherever its Awake is instantiated: seeing
// the base means seeing the pool manager too.
#include "feedback/pool_manager.hpp"
