#include "feedback/pool_manager.hpp"

#include <algorithm>

#include "platform/tween/tween.hpp"

namespace {

// Takes `copy` off the holder's out queue. Normally it is the head (every copy waits the same
// DequeueDelay); if the delay was changed in between, the copy this return was made for is the
// one that comes back, not one still on show.
bool TakeFromQueue(Holders& holder, const ls::Ref<ls::GameObject>& copy) {
    auto& queue = holder.PooledItems;
    auto it = std::find(queue.begin(), queue.end(), copy);
    if (it == queue.end()) return false;
    queue.erase(it);
    return true;
}

} // namespace

ls::Ref<ls::GameObject> PoolManager::GetPrefab(Holders& i_HolderScript) {
    auto& stack = i_HolderScript.AvailableItems;
    // A copy destroyed by someone else is gone from the pool, not handed out.
    while (!stack.empty() && !stack.back())
        stack.pop_back();
    if (stack.empty()) {
        ls::Log::Error("[PoolManager]=>  No More Prefabs Available Decrese delay Time or Increase "
                       "Initially instantiated prefabs ");
        return {};
    }
    ls::Ref<ls::GameObject> copy = stack.back();
    stack.pop_back();
    i_HolderScript.PooledItems.push_back(copy);
    return copy;
}

ls::Ref<ls::GameObject> PoolManager::PoolItem(ePoolType i_ePoolType, glm::vec3 i_Position,
                                              Method i_PreMethod, Method i_PostMethod) {
    ls::Ref<ls::GameObject> result;
    for (const HolderData& data : HoldersInfo) {
        Holders* holder = data.HolderScript.Get();
        if (!holder || holder->Key != i_ePoolType) continue;
        // Every holder of the kind hands out one copy; the last one's is the result.
        result = GetPrefab(*holder);
        if (!result) continue;
        result->GetTransform().SetPosition(i_Position);
        result->SetActive(true);
        // Guarded, so a failing callback cannot keep the copy from coming back.
        if (i_PreMethod) ls::Guarded(this, "PoolItem pre-callback", i_PreMethod);
        ls::Ref<Holders> owner = holder;
        ls::Ref<ls::GameObject> copy = result;
        // Unscaled: copies come back while the game is paused too. Owned by the holder, so a
        // destroyed holder takes its pending returns with it.
        ls::Tweens::DelayedCall(
            *holder, DequeueDelay,
            [owner, copy, i_PostMethod] {
                TakeFromQueue(*owner, copy);
                if (copy) {
                    copy->SetActive(false);
                    copy->GetTransform().SetPosition(glm::vec3(0.0f));
                    owner->AvailableItems.push_back(copy);
                }
                if (i_PostMethod) i_PostMethod();
            },
            true);
    }
    return result;
}

void PoolManager::PoolTest(ePoolType ItemToTest) {
    for (const HolderData& data : HoldersInfo) {
        Holders* holder = data.HolderScript.Get();
        if (!holder || holder->Key != ItemToTest) continue;
        ls::Ref<ls::GameObject> copy = GetPrefab(*holder);
        if (!copy) continue;
        ls::Ref<Holders> owner = holder;
        // Bookkeeping only: the copy is neither shown nor moved, and goes back as it is.
        ls::Tweens::DelayedCall(
            *holder, DequeueDelay,
            [owner, copy] {
                TakeFromQueue(*owner, copy);
                if (copy) owner->AvailableItems.push_back(copy);
            },
            true);
    }
}
