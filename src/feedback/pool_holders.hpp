#pragma once
// The pool's records and its holder component.
//
//   Item        authored in PoolManagerBase::Items: how many copies of which template per kind
//   Holders     on the holder object of one kind; its children are the pre-made copies
//   HolderData  one entry of PoolManagerBase::HoldersInfo per holder, written by pre-baking
//
// A copy is idle (inactive, at the world origin, on AvailableItems) or out (active, on
// PooledItems); never both. The collections are not saved: at run time the idle stack is
// rebuilt from the holder's children before its first frame.

#include <deque>
#include <vector>

#include "feedback/pool_type.hpp"
#include "platform/scene/scene.hpp"

struct Item {
    ePoolType Key = ePoolType::None;
    int InitialCount = 0;   // the kind's whole capacity
    ls::TemplateRef Prefab; // what is copied

    static void Reflect(ls::FieldTable<Item>& t) {
        t.Field("Key", &Item::Key)
            .Field("InitialCount", &Item::InitialCount)
            .Field("Prefab", &Item::Prefab);
    }
};

class Holders : public ls::Component {
    LS_OBJECT(Holders, ls::Component, "Holders")
public:
    ePoolType Key = ePoolType::None;
    ls::Ref<ls::GameObject> Holder; // its own object
    // Out copies, the one handed out longest ago at the front.
    std::deque<ls::Ref<ls::GameObject>> PooledItems;
    // Idle copies; the back is the top, handed out next.
    std::vector<ls::Ref<ls::GameObject>> AvailableItems;

    // A designer's check of the bookkeeping of this holder's kind (PoolManager::PoolTest).
    void Pooltest();

    // Collects the children as idle copies, first child first (so the last is handed out first).
    void Start() override;

    static void Reflect(ls::FieldTable<Holders>& t) {
        t.Field("Key", &Holders::Key).Field("Holder", &Holders::Holder);
    }
};

struct HolderData {
    ls::Ref<Holders> HolderScript;
    ls::Ref<ls::GameObject> Holder;

    static void Reflect(ls::FieldTable<HolderData>& t) {
        t.Field("HolderScript", &HolderData::HolderScript).Field("Holder", &HolderData::Holder);
    }
};
