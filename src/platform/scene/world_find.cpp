// The World's scene order and its registry of active components by type.
//
// Every object sits in one list in scene order (roots in order, depth first), which creation,
// re-parenting and destruction keep up to date; each carries a label that grows along the list,
// so two objects compare in O(1). A subtree is a run of the list. The registry keeps, per exact
// type, the active and enabled components in scene order (label, then creation order within an
// object), so finding the first or all of a type reads a list and never sorts per query.
#include <algorithm>
#include <limits>

#include "platform/scene/world.hpp"

namespace ls {

namespace {
constexpr uint64_t kSpacing = uint64_t(1) << 32; // between labels after a relabel, or appended
constexpr uint64_t kMinStep = uint64_t(1) << 12; // less room than this: spread the neighbours
} // namespace

bool World::SceneBefore(const Component* a, const Component* b) {
    const uint64_t la = a->m_gameObject->m_orderLabel, lb = b->m_gameObject->m_orderLabel;
    return la != lb ? la < lb : a->m_seq < b->m_seq;
}

// ---- scene order --------------------------------------------------------------------------------

GameObject& World::LastInSubtree(GameObject& object) {
    GameObject* o = &object;
    while (!o->GetTransform().Children().empty())
        o = &o->GetTransform().Children().back()->GetGameObject();
    return *o;
}

void World::LinkInOrder(GameObject& first, GameObject& last, size_t count, GameObject* after) {
    GameObject* next = after ? after->m_orderNext : m_orderFirst;
    first.m_orderPrev = after;
    last.m_orderNext = next;
    (after ? after->m_orderNext : m_orderFirst) = &first;
    (next ? next->m_orderPrev : m_orderLast) = &last;
    SpreadLabels(after, first, count);
}

void World::UnlinkFromOrder(GameObject& first, GameObject& last) {
    GameObject* prev = first.m_orderPrev;
    GameObject* next = last.m_orderNext;
    (prev ? prev->m_orderNext : m_orderFirst) = next;
    (next ? next->m_orderPrev : m_orderLast) = prev;
    first.m_orderPrev = nullptr;
    last.m_orderNext = nullptr;
}

// Labels for the `count` objects from `first` on, between `after` and the object following them.
// Without room there, the run grows over its next neighbours (doubling) until the labels spread
// evenly over it leave room; only a list out of labels altogether is relabelled whole.
void World::SpreadLabels(GameObject* after, GameObject& first, size_t count) {
    const uint64_t lo = after ? after->m_orderLabel : 0;
    GameObject* end = &first;
    for (size_t i = 0; i < count; ++i)
        end = end->m_orderNext;
    size_t n = count;
    for (size_t widen = 1;; widen *= 2) {
        const uint64_t hi = end ? end->m_orderLabel : std::numeric_limits<uint64_t>::max();
        uint64_t step = (hi - lo) / (n + 1);
        if (!end) step = std::min(step, kSpacing);
        if (step >= kMinStep) {
            GameObject* o = &first;
            for (size_t i = 1; i <= n; ++i, o = o->m_orderNext)
                o->m_orderLabel = lo + step * i;
            return;
        }
        if (!end) break;
        for (size_t j = 0; j < widen && end; ++j, ++n)
            end = end->m_orderNext;
    }
    RelabelAll();
}

void World::RelabelAll() {
    uint64_t label = 0;
    for (GameObject* o = m_orderFirst; o; o = o->m_orderNext)
        o->m_orderLabel = label += kSpacing;
}

void World::MoveInOrder(GameObject& object, Transform* newParent) {
    GameObject& last = LastInSubtree(object);
    size_t count = 0;
    for (GameObject* o = &object;; o = o->m_orderNext) {
        ++count;
        // Their components change place among the others of their types.
        for (const auto& c : o->m_components)
            if (c->m_registered) SlotOf(c->GetType()).unsorted = true;
        if (o == &last) break;
    }
    UnlinkFromOrder(object, last);
    GameObject* after = newParent ? &LastInSubtree(newParent->GetGameObject()) : m_orderLast;
    LinkInOrder(object, last, count, after);
    ++m_orderVersion;
}

// ---- registry of active components --------------------------------------------------------------

World::TypeSlot& World::SlotOf(const TypeInfo& type) const {
    if (m_registry.size() <= type.Id)
        m_registry.resize(std::max<size_t>(type.Id + 1, TypeInfo::IdCount()));
    return m_registry[type.Id];
}

void World::AddToRegistry(Component& c) {
    if (c.m_registered || !c.m_enabled || c.m_destroyMarked || !c.m_gameObject->m_activeInHierarchy)
        return;
    const TypeInfo& type = c.GetType();
    TypeSlot& slot = SlotOf(type);
    c.m_registered = true;
    for (const TypeInfo* t = &type; t; t = t->Base)
        ++SlotOf(*t).version;
    auto& list = slot.active;
    while (!list.empty() && !list.back()) {
        list.pop_back();
        --slot.holes;
    }
    // Objects are mostly made last in scene order: the usual case is an append.
    if (slot.unsorted || list.empty() || SceneBefore(list.back(), &c)) {
        c.m_activeIndex = uint32_t(list.size());
        list.push_back(&c);
        return;
    }
    Tidy(slot);
    auto at = std::upper_bound(list.begin(), list.end(), &c, SceneBefore);
    size_t index = size_t(at - list.begin());
    list.insert(at, &c);
    for (; index < list.size(); ++index)
        list[index]->m_activeIndex = uint32_t(index);
}

void World::RemoveFromRegistry(Component& c) {
    if (!c.m_registered) return;
    const TypeInfo& type = c.GetType();
    TypeSlot& slot = SlotOf(type);
    slot.active[c.m_activeIndex] = nullptr;
    ++slot.holes;
    c.m_registered = false;
    for (const TypeInfo* t = &type; t; t = t->Base)
        ++SlotOf(*t).version;
}

void World::Tidy(TypeSlot& slot) const {
    auto& list = slot.active;
    if (slot.holes) {
        std::erase(list, nullptr);
        slot.holes = 0;
    }
    if (slot.unsorted) {
        std::stable_sort(list.begin(), list.end(), SceneBefore);
        slot.unsorted = false;
    } else if (list.empty() || list.back()->m_activeIndex == list.size() - 1) {
        return; // no hole was before the last entry, so none moved
    }
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->m_activeIndex = uint32_t(i);
}

Component* World::FindFirstActive(const TypeInfo& type) {
    {
        const TypeSlot& q = SlotOf(type);
        if (q.cachedVersion == q.version && q.cachedOrder == m_orderVersion) return q.cached;
    }
    Component* best = nullptr;
    for (const TypeInfo* d : type.Descendants) {
        TypeSlot& slot = SlotOf(*d);
        Tidy(slot);
        if (!slot.active.empty() && (!best || SceneBefore(slot.active.front(), best)))
            best = slot.active.front();
    }
    TypeSlot& q = SlotOf(type); // SlotOf may have grown the registry
    q.cached = best;
    q.cachedVersion = q.version;
    q.cachedOrder = m_orderVersion;
    return best;
}

void World::VisitActive(const TypeInfo& type, void (*fn)(void*, Component&), void* context) const {
    // The lists of the type and its subtypes that have members, merged by scene order.
    constexpr size_t kMerged = 8;
    const std::vector<Component*>* lists[kMerged];
    size_t at[kMerged] = {};
    size_t count = 0;
    bool many = false;
    for (const TypeInfo* d : type.Descendants) {
        if (d->Id >= m_registry.size()) continue;
        TypeSlot& slot = m_registry[d->Id];
        if (slot.active.empty()) continue;
        Tidy(slot);
        if (slot.active.empty()) continue;
        if (count == kMerged) {
            many = true;
            break;
        }
        lists[count++] = &slot.active;
    }
    if (many) { // more subtypes in play than the merge holds: sort a copy
        std::vector<Component*> all;
        for (const TypeInfo* d : type.Descendants) {
            if (d->Id >= m_registry.size()) continue;
            TypeSlot& slot = m_registry[d->Id];
            Tidy(slot);
            all.insert(all.end(), slot.active.begin(), slot.active.end());
        }
        std::sort(all.begin(), all.end(), SceneBefore);
        for (Component* c : all)
            fn(context, *c);
        return;
    }
    if (count == 1) {
        for (Component* c : *lists[0])
            fn(context, *c);
        return;
    }
    for (;;) {
        size_t pick = kMerged;
        for (size_t k = 0; k < count; ++k)
            if (at[k] < lists[k]->size() &&
                (pick == kMerged || SceneBefore((*lists[k])[at[k]], (*lists[pick])[at[pick]])))
                pick = k;
        if (pick == kMerged) return;
        fn(context, *(*lists[pick])[at[pick]++]);
    }
}

std::vector<Component*> World::FindAllActive(const TypeInfo& type) const {
    std::vector<Component*> out;
    VisitActive(
        type,
        [](void* o, Component& c) { static_cast<std::vector<Component*>*>(o)->push_back(&c); },
        &out);
    return out;
}

} // namespace ls
