/*
 * Keeps one hook's components sorted by creation number. Two bits on each component say whether an
 * entry stands for it and whether that entry counts, so leaving just makes the entry stale until
 * Tidy erases it. Mid-list insertions during a walk wait in a second list, merged afterwards.
 */
#include "platform/scene/hook_list.hpp"

#include <algorithm>

namespace ls {

namespace {
bool BySeq(uint64_t seq, const auto& entry) {
    return seq < entry.seq;
}
} // namespace

void HookList::Add(Component& c) {
    if (c.m_hooksListed & m_bit) {
        if (!(c.m_hooksOn & m_bit)) {
            c.m_hooksOn |= m_bit;
            --m_stale;
        }
        return;
    }
    c.m_hooksListed |= m_bit;
    c.m_hooksOn |= m_bit;
    const Entry e{c.m_seq, &c};
    // New components come last: the usual case is an append.
    if (m_items.empty() || m_items.back().seq < e.seq) {
        m_items.push_back(e);
        return;
    }
    // Inserting mid-list would shift entries under the walk's index; an append does not.
    auto& into = m_walking ? m_deferred : m_items;
    into.insert(std::upper_bound(into.begin(), into.end(), e.seq, BySeq<Entry>), e);
}

void HookList::Forget(Component& c) {
    if (!(c.m_hooksListed & m_bit)) return;
    auto clear = [&](std::vector<Entry>& in) {
        // The search lands just past an equal number: for 5 in 3, 5, 8 it stops at 8, and the
        // match is one back.
        auto it = std::upper_bound(in.begin(), in.end(), c.m_seq, BySeq<Entry>);
        if (it == in.begin() || (it - 1)->c != &c) return false;
        (it - 1)->c = nullptr;
        return true;
    };
    if (!clear(m_items)) clear(m_deferred);
    if (c.m_hooksOn & m_bit) ++m_stale;
    c.m_hooksListed &= uint8_t(~m_bit);
    c.m_hooksOn &= uint8_t(~m_bit);
}

bool HookList::NextDeferred(uint64_t last, uint64_t limit, Component*& next) const {
    for (const Entry& d : m_deferred) {
        if (d.seq <= last || !d.c || !(d.c->m_hooksOn & m_bit)) continue;
        // With last 4 and next 9, a deferred 6 goes first; a deferred 12 waits, as do those after
        // it.
        if (d.seq >= limit || (next && next->m_seq < d.seq)) return false;
        next = d.c;
        return true;
    }
    return false;
}

void HookList::MergeDeferred() {
    if (m_deferred.empty()) return;
    const auto middle = m_items.insert(m_items.end(), m_deferred.begin(), m_deferred.end());
    std::inplace_merge(m_items.begin(), middle, m_items.end(),
                       [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
    m_deferred.clear();
}

void HookList::Tidy() {
    // Skipped entries cost a test each per walk; dropping them costs a pass.
    if (m_walking || m_stale == 0 || m_stale * 4 < m_items.size()) return;
    std::erase_if(m_items, [this](const Entry& e) {
        if (e.c && (e.c->m_hooksOn & m_bit)) return false;
        // Otherwise a later Add would revive an entry that no longer exists.
        if (e.c) e.c->m_hooksListed &= uint8_t(~m_bit);
        return true;
    });
    m_stale = 0;
}

} // namespace ls
