/*
 * Keeps a short list pairing each held key with its pointer id, in order of pressing.
 */
#include "web/pointer_tracker.hpp"

#include <algorithm>

namespace ls::web {

std::optional<int> PointerTracker::Down(long key) {
    if (Find(key)) return std::nullopt;
    int id = 0;
    // Counts up until no held pointer has the id: with 0 and 2 held, the next press gets 1.
    while (
        std::any_of(m_held.begin(), m_held.end(), [id](const Held& h) { return h.Pointer == id; }))
        ++id;
    m_held.push_back({key, id});
    return id;
}

std::optional<int> PointerTracker::Find(long key) const {
    for (const Held& h : m_held)
        if (h.Key == key) return h.Pointer;
    return std::nullopt;
}

std::optional<int> PointerTracker::Up(long key) {
    for (auto it = m_held.begin(); it != m_held.end(); ++it) {
        if (it->Key != key) continue;
        // Copied out first, because erase invalidates the iterator.
        const int id = it->Pointer;
        m_held.erase(it);
        return id;
    }
    return std::nullopt;
}

std::vector<int> PointerTracker::ReleaseAll() {
    std::vector<int> ids;
    for (const Held& h : m_held)
        ids.push_back(h.Pointer);
    m_held.clear();
    return ids;
}

} // namespace ls::web
