#include "platform/scene/object.hpp"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <mutex>

#include "platform/scene/log.hpp"

namespace ls {
namespace detail {

namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
} // namespace

} // namespace detail

// ---- object memory ------------------------------------------------------------------------------

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define LS_POOLED_OBJECTS 0 // the sanitizer must see each object's own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LS_POOLED_OBJECTS 0
#endif
#endif
#ifndef LS_POOLED_OBJECTS
#define LS_POOLED_OBJECTS 1
#endif

#if LS_POOLED_OBJECTS
constexpr std::size_t kGrain = alignof(std::max_align_t); // every block is aligned to this
constexpr std::size_t kLargest = 1024;                    // larger objects use the heap
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kSlab = 64 * 1024; // carved into blocks of one size

struct FreeBlock {
    FreeBlock* Next;
};

// Per thread, so no lock is taken; a block freed on another thread joins that thread's lists.
struct SizeClass {
    FreeBlock* Free = nullptr;
    char* Next = nullptr; // the rest of the class's newest slab
    char* End = nullptr;
};
thread_local SizeClass t_classes[kClasses];

// Every slab, with the size class it was carved for; listed so that they read as reachable.
struct Slab {
    char* Base;
    std::size_t Class;
};
std::mutex& SlabLock() {
    static std::mutex lock;
    return lock;
}
std::vector<Slab>& Slabs() {
    // Never destroyed, so an object made while statics are torn down at exit still gets one.
    static auto* slabs = new std::vector<Slab>;
    return *slabs;
}

void* NewSlab(std::size_t sizeClass) {
    void* slab = ::operator new(kSlab);
    std::lock_guard guard(SlabLock());
    Slabs().push_back({static_cast<char*>(slab), sizeClass});
    return slab;
}
#endif

} // namespace

void* Object::operator new(std::size_t size) {
#if LS_POOLED_OBJECTS
    if (size > 0 && size <= kLargest) {
        SizeClass& c = t_classes[(size - 1) / kGrain];
        if (FreeBlock* block = c.Free) {
            c.Free = block->Next;
            return block;
        }
        const std::size_t bytes = ((size - 1) / kGrain + 1) * kGrain;
        if (std::size_t(c.End - c.Next) < bytes) {
            c.Next = static_cast<char*>(NewSlab((size - 1) / kGrain));
            c.End = c.Next + kSlab;
        }
        void* block = c.Next;
        c.Next += bytes;
        return block;
    }
#endif
    return ::operator new(size);
}

void Object::operator delete(void* memory, std::size_t size) noexcept {
    if (!memory) return;
#if LS_POOLED_OBJECTS
    if (size > 0 && size <= kLargest) {
        SizeClass& c = t_classes[(size - 1) / kGrain];
        auto* block = static_cast<FreeBlock*>(memory);
        block->Next = c.Free;
        c.Free = block;
        return;
    }
#endif
    ::operator delete(memory);
}

std::size_t Object::ReleaseFreeMemory() {
#if LS_POOLED_OBJECTS
    std::lock_guard guard(SlabLock());
    std::vector<Slab>& slabs = Slabs();
    std::sort(slabs.begin(), slabs.end(),
              [](const Slab& a, const Slab& b) { return std::less<>()(a.Base, b.Base); });
    // The slab a block lies in, by address.
    auto slabOf = [&](const void* block) {
        auto it =
            std::upper_bound(slabs.begin(), slabs.end(), static_cast<const char*>(block),
                             [](const char* p, const Slab& s) { return std::less<>()(p, s.Base); });
        return size_t(it - slabs.begin()) - 1;
    };
    std::vector<std::size_t> freeBlocks(slabs.size());
    std::vector<bool> gone(slabs.size());
    std::size_t released = 0;
    for (std::size_t k = 0; k < kClasses; ++k) {
        SizeClass& c = t_classes[k];
        if (!c.Free) continue;
        const std::size_t bytes = (k + 1) * kGrain;
        std::fill(freeBlocks.begin(), freeBlocks.end(), 0);
        for (FreeBlock* b = c.Free; b; b = b->Next)
            ++freeBlocks[slabOf(b)];
        // A slab is free when all the blocks carved from it are on this thread's list; blocks
        // freed on another thread are on that one's, so their slab stays.
        auto carved = [&](const Slab& s) {
            const bool current = c.Next >= s.Base && c.Next <= s.Base + kSlab;
            return (current ? std::size_t(c.Next - s.Base) : kSlab) / bytes;
        };
        bool any = false;
        for (std::size_t i = 0; i < slabs.size(); ++i)
            if (slabs[i].Class == k && freeBlocks[i] > 0 && freeBlocks[i] == carved(slabs[i]))
                gone[i] = any = true;
        if (!any) continue;
        FreeBlock** link = &c.Free;
        while (*link)
            if (gone[slabOf(*link)])
                *link = (*link)->Next;
            else
                link = &(*link)->Next;
        for (std::size_t i = 0; i < slabs.size(); ++i)
            if (gone[i] && slabs[i].Class == k && c.Next >= slabs[i].Base &&
                c.Next <= slabs[i].Base + kSlab)
                c.Next = c.End = nullptr; // the next block comes from a new slab
    }
    for (std::size_t i = 0; i < slabs.size(); ++i)
        if (gone[i]) {
            ::operator delete(slabs[i].Base);
            released += kSlab;
        }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < slabs.size(); ++i)
        if (!gone[i]) slabs[kept++] = slabs[i];
    slabs.resize(kept);
    return released;
#else
    return 0;
#endif
}

Object::Object() {
    auto& slots = detail::ObjectSlots();
    auto& free = detail::FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.push_back({});
        detail::g_slotData = slots.data();
        detail::g_slotCount = slots.size();
    }
    slots[index].object = this;
    m_handle = {index, slots[index].generation};
}

Object::~Object() {
    auto& slot = detail::ObjectSlots()[m_handle.index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    detail::FreeSlots().push_back(m_handle.index);
}

bool Object::IsA(const TypeInfo& type) const {
    return GetType().IsA(type);
}

void ThrowMissingReference(const char* field, const char* typeName) {
    std::string message = "missing reference";
    if (field && *field) message += Str(": '", field, "'");
    if (typeName && *typeName) message += Str(" (", typeName, ")");
    message += " is not a live object";
    throw MissingReference(message);
}

} // namespace ls
