#pragma once
// Object, the root of everything the World or the asset store owns, and Ref<T>, the only way
// game code holds on to another object across frames.
//
// Every Object takes a slot in one table; a Ref remembers the slot and its generation. When the
// object dies the slot's generation moves on, so every Ref to it reads empty: O(1), no allocation.
// Using an empty Ref throws MissingReference, which the World's guarded calls catch and log.

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/type_info.hpp"

namespace ls {

struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 is never a live generation
    friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

namespace detail {
struct ObjectSlot {
    class Object* object = nullptr;
    uint32_t generation = 1;
};
// Inline: every Ref check reads it, and a call per check shows in the per-frame loops.
inline std::vector<ObjectSlot>& ObjectSlots() {
    static std::vector<ObjectSlot> slots(1); // slot 0 stays unused so {0, 0} is always empty
    return slots;
}
// The table's storage as plain values, kept up to date by Object's constructor, so that a check
// reads two globals instead of first asking whether the table has been made yet.
constinit inline const ObjectSlot* g_slotData = nullptr;
constinit inline size_t g_slotCount = 0;
// A slot's generation is never 0, so a handle of generation 0 is never live.
inline bool IsLive(ObjectHandle h) {
    return h.index < g_slotCount && g_slotData[h.index].generation == h.generation;
}
// For a handle taken from an Object: its slot exists (the table never shrinks).
inline bool IsStillLive(ObjectHandle taken) {
    return g_slotData[taken.index].generation == taken.generation;
}
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const = 0;
    // The name shown in logs and dumps; components answer with their object's name.
    virtual std::string_view GetName() const = 0;

    ObjectHandle Handle() const { return m_handle; }
    bool IsA(const TypeInfo& type) const;
    template <class T> T* As() { return dynamic_cast<T*>(this); }

    static Object* FromHandle(ObjectHandle h) {
        return detail::IsLive(h) ? detail::ObjectSlots()[h.index].object : nullptr;
    }

    // Objects come and go by the thousand with every level (a street is thousands of objects,
    // each with its transform and renderer): they take their memory from free lists by size,
    // which a level's teardown fills and the next level's load empties, instead of the general
    // heap, which merges and splits blocks on every free. Over-aligned types use the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;
    // Gives the heap back the calling thread's memory for objects that no object uses (after a
    // burst that a later level will not repeat soon). Returns the bytes given back.
    static std::size_t ReleaseFreeMemory();
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* memory, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(memory, align);
    }

private:
    ObjectHandle m_handle;
};

// Thrown when an empty Ref is used. `what()` names the field and type when known.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] void ThrowMissingReference(const char* field, const char* typeName);

// A non-owning reference to an Object (a GameObject, a component or an asset).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_ptr(object) {
        if (object) m_handle = static_cast<const Object*>(object)->Handle();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : m_ptr(other.Get()), m_handle(other.Get() ? other.Handle() : ObjectHandle{}) {}

    // The "refers to a live object" test.
    explicit operator bool() const { return m_ptr != nullptr && detail::IsLive(m_handle); }

    // Never throws: nullptr when empty.
    T* Get() const { return *this ? m_ptr : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    void Reset() { *this = Ref(); }
    ObjectHandle Handle() const { return m_handle; }

    // Field name used in the MissingReference message; set by the content loader.
    void SetDebugName(const char* name) { m_debugName = name; }

    // Empty and dead refs compare equal, as do two refs to the same live object.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    T& Checked() const {
        if (!*this) ThrowMissingReference(m_debugName, TypeNameOf());
        return *m_ptr;
    }
    static const char* TypeNameOf() {
        if constexpr (requires { T::StaticType(); })
            return T::StaticType().Name.c_str();
        else
            return nullptr;
    }

    T* m_ptr = nullptr;
    ObjectHandle m_handle;
    const char* m_debugName = nullptr;
};

} // namespace ls
