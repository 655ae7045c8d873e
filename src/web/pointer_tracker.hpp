#pragma once
// Turns the browser's touches and the mouse into the game's pointers. Every finger is a pointer
// of its own; the first one down while none is held gets id 0, the primary pointer the HUD and
// the touch field follow; later fingers take the lowest free id. Plain C++ so it is tested
// natively.

#include <optional>
#include <vector>

namespace ls::web {

class PointerTracker {
public:
    // The mouse is one more source, with a key no touch identifier uses.
    static constexpr long MouseKey = -1;

    // The pointer id a new press of `key` takes; nothing when `key` is held already.
    std::optional<int> Down(long key);
    // The pointer id `key` holds; nothing when it holds none.
    std::optional<int> Find(long key) const;
    // Lets go of `key`; returns the pointer id it held.
    std::optional<int> Up(long key);
    // Lets go of every held pointer (the page went to the background or lost focus) and returns
    // their ids, so no hold can stick.
    std::vector<int> ReleaseAll();
    int HeldCount() const { return int(m_held.size()); }

private:
    struct Held {
        long Key;
        int Pointer;
    };
    std::vector<Held> m_held;
};

} // namespace ls::web
