#pragma once
// InterfaceRef<I>: holds a component through one of the interfaces it implements (the pick-up a
// runner carries). It reads empty once the component dies, like ls::Ref, so a destroyed pick-up
// never leaves a dangling pointer behind in the runner.

#include <cstddef>
#include <type_traits>

#include "platform/scene/object.hpp"

template <class I> class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    // `object` must be an ls::Object that implements I.
    template <class C>
    requires(std::is_convertible_v<C*, I*>&& std::is_convertible_v<C*, ls::Object*>)
        InterfaceRef(C* object)
        : m_owner(static_cast<ls::Object*>(object)), m_interface(object) {}

    explicit operator bool() const { return bool(m_owner); }
    I* Get() const { return m_owner ? m_interface : nullptr; }
    I* operator->() const {
        if (!m_owner) ls::ThrowMissingReference(m_debugName, nullptr);
        return m_interface;
    }
    ls::Object* Owner() const { return m_owner.Get(); }
    void Reset() { *this = InterfaceRef(); }
    void SetDebugName(const char* name) { m_debugName = name; }

    friend bool operator==(const InterfaceRef& a, const InterfaceRef& b) {
        return a.Get() == b.Get();
    }

private:
    ls::Ref<ls::Object> m_owner;
    I* m_interface = nullptr;
    const char* m_debugName = nullptr;
};
