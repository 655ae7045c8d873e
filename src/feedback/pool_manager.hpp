#pragma once
// PoolManager: hands out pre-made one-shot objects (the change puff, footprints) and takes each
// back by itself DequeueDelay seconds later, on unscaled time. The pool never grows: with every
// copy of a kind out, a request logs an error and gives none.
//
//   PoolManager::Instance()->PoolItem(ePoolType::ChangePuff, position, nullptr, nullptr);

#include <functional>

#include <glm/glm.hpp>

#include "feedback/pool_manager_base.hpp"

class PoolManager : public PoolManagerBase {
    LS_OBJECT(PoolManager, PoolManagerBase, "PoolManager")
public:
    using Method = std::function<void()>;

    float DequeueDelay = 0; // seconds a handed-out copy stays out

    // Every holder of the kind hands out one copy at `i_Position` (world), activates it and
    // calls `i_PreMethod`; `i_PostMethod` runs when that copy comes back. Gives the copy of the
    // last matching holder, or none (no holder of the kind, or that holder had no idle copy).
    ls::Ref<ls::GameObject> PoolItem(ePoolType i_ePoolType, glm::vec3 i_Position,
                                     Method i_PreMethod = nullptr, Method i_PostMethod = nullptr);

    // A designer's check: takes a copy from every holder of the kind without showing it and
    // puts it back after DequeueDelay.
    void PoolTest(ePoolType ItemToTest);

    static void Reflect(ls::FieldTable<PoolManager>& t) {
        t.Field("DequeueDelay", &PoolManager::DequeueDelay);
    }

private:
    // Takes the top idle copy of a holder onto its out queue; none (and the error) when empty.
    ls::Ref<ls::GameObject> GetPrefab(Holders& i_HolderScript);
};
