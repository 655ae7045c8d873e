/*
 * Turns the authored Items into one holder object per entry, fills it with inactive copies and
 * records it in HoldersInfo. That list also drives removal, so baking again replaces the earlier
 * holders instead of adding to them.
 */
#include "feedback/pool_manager_base.hpp"

#include <string>

#include "platform/content/content.hpp"
#include "platform/scene/world.hpp"

void PoolManagerBase::PreBake() {
    RemoveAllHolders();
    CreateTypeHolders();
}

void PoolManagerBase::Clear() {
    RemoveAllHolders();
}

void PoolManagerBase::RemoveAllHolders() {
    // Only the holders this pool made: anything else under the manager is the designer's.
    for (const HolderData& data : HoldersInfo)
        if (data.Holder) GetWorld().DestroyImmediate(*data.Holder);
    HoldersInfo.clear();
}

void PoolManagerBase::CreateTypeHolders() {
    for (const Item& item : Items) {
        ls::GameObject& object =
            GetWorld().CreateGameObject(std::string(ToString(item.Key)) + " Holder");
        Holders& holder = object.AddComponent<Holders>();
        holder.Holder = &object;
        holder.Key = item.Key;
        object.GetTransform().SetParent(&GetTransform());
        GeneratePrefabs(item, holder);
        // Added even when GeneratePrefabs stopped early, so that HoldersInfo[i] stays paired with
        // Items[i]; RebuiltPoolNode picks the Prefab by that index.
        HoldersInfo.push_back({&holder, &object});
    }
}

void PoolManagerBase::GeneratePrefabs(const Item& i_Item, Holders& i_Holder) {
    if (i_Item.InitialCount > 0 && !i_Item.Prefab) {
        ls::Log::Error(ls::Str("PoolManager: the ", ToString(i_Item.Key),
                               " item has no Prefab; its holder stays empty"));
        return;
    }
    // An InitialCount of 3 gives P_1, P_2 and P_3, with P_3 on top of the idle stack; zero or less
    // makes no copies.
    for (int k = 1; k <= i_Item.InitialCount; ++k) {
        ls::GameObject* copy = ls::Instantiate(GetWorld(), i_Item.Prefab);
        if (!copy) return; // the content loader has logged why
        i_Holder.AvailableItems.emplace_back(copy);
        copy->SetActive(false);
        copy->GetTransform().SetPosition(glm::vec3(0.0f));
        copy->SetName("P_" + std::to_string(k));
        copy->GetTransform().SetParent(&i_Holder.GetTransform());
    }
}
