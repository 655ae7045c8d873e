#include "feedback/pool_holders.hpp"

#include <algorithm>

#include "feedback/pool_manager.hpp"

void Holders::Start() {
    // Rebuilt rather than appended to, so a holder pre-baked in this same World (whose copies
    // are already stacked) does not list them twice.
    AvailableItems.clear();
    for (ls::Transform* child : GetTransform().Children()) {
        ls::GameObject* copy = &child->GetGameObject();
        bool out = std::find(PooledItems.begin(), PooledItems.end(), copy) != PooledItems.end();
        if (!out) AvailableItems.emplace_back(copy);
    }
}

void Holders::Pooltest() {
    PoolManager::Instance()->PoolTest(Key);
}
