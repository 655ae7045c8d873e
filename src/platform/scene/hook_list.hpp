#pragma once
// HookList: the components one per-frame hook of the World visits, in creation order (the order
// the frame has always called them in), so a frame walks only what has work.
//
//   Add(c)         c became active and enabled: it takes part (an old entry is reused)
//   Remove(c)      c left: its entry is skipped until Tidy drops it
//   Forget(c)      c's memory is about to go: its entry is cleared at once
//   Walk(limit, f) f(c) for every current entry created before `limit`, in creation order;
//                  the list may change under it: an entry removed before its turn is skipped,
//                  one added is visited when its turn is still to come, none twice
//   Tidy()         drops skipped entries (not during a walk)

#include <cstdint>
#include <vector>

#include "platform/scene/component.hpp"

namespace ls {

class HookList {
public:
    explicit HookList(uint8_t bit) : m_bit(bit) {}

    void Add(Component& c);
    void Remove(Component& c) {
        if (!(c.m_hooksOn & m_bit)) return;
        c.m_hooksOn &= uint8_t(~m_bit);
        ++m_stale;
    }
    void Forget(Component& c);
    void Tidy();
    size_t Size() const { return m_items.size() - m_stale; }

    template <class F> void Walk(uint64_t limit, F&& visit) {
        m_walking = true;
        uint64_t last = 0;
        size_t i = 0;
        for (;;) {
            Component* next = nullptr;
            for (; i < m_items.size() && m_items[i].seq < limit; ++i) {
                Component* c = m_items[i].c;
                if (c && (c->m_hooksOn & m_bit)) {
                    next = c;
                    break;
                }
            }
            bool deferred = false;
            if (!m_deferred.empty()) deferred = NextDeferred(last, limit, next);
            if (!next) break;
            if (!deferred) ++i;
            last = next->m_seq;
            visit(*next);
        }
        m_walking = false;
        MergeDeferred();
    }

private:
    struct Entry {
        uint64_t seq;
        Component* c; // null once forgotten
    };
    // The first entry added mid-list during this walk whose turn is after `last` and before
    // `next` (or the list's end); true when it replaces `next`.
    bool NextDeferred(uint64_t last, uint64_t limit, Component*& next) const;
    void MergeDeferred();

    std::vector<Entry> m_items;    // by creation order
    std::vector<Entry> m_deferred; // added mid-list while walking, by creation order
    size_t m_stale = 0;            // entries skipped: removed or forgotten
    bool m_walking = false;
    uint8_t m_bit;
};

} // namespace ls
