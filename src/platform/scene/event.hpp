#pragma once
// Event<Args...>: a list of handlers, each an (object, member function) pair.
//
// - Subscribe appends; subscribing the same handler twice makes it run twice.
//   `Subscribe<&Class::Method>(target)` names the function at compile time: for a target that is
//   an Object the raise then calls it directly, one call per handler like a loop over
//   std::function. `Subscribe(target, &Class::Method)` is the same handler (either form
//   unsubscribes the other), called through a member function pointer.
// - Unsubscribe removes the most recently added equal handler; an unknown one is ignored.
// - Raise calls the handlers in subscription order on the list as it stood when the raise
//   began: handlers added or removed meanwhile take part from the next raise on. The list is
//   copied only when it is changed during a raise, so a plain raise allocates nothing.
// - Each call is guarded: an exception (a MissingReference) is logged and the raise goes on.
//   A handler whose object has died is skipped.

#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/scene/guarded.hpp"
#include "platform/scene/object.hpp"

namespace ls {

template <class... Args> class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { Release(m_list); }

    template <class C> void Subscribe(C* target, void (C::*fn)(Args...)) {
        Handler h = Make(target, fn);
        Writable().items.push_back(h);
    }
    template <auto Fn, class C> void Subscribe(C* target) {
        using Owner = typename MemberOf<decltype(Fn)>::Class;
        static_assert(std::is_base_of_v<Owner, C>, "the function is not one of the target's");
        Owner* owner = target;
        Handler h = Make(owner, Fn);
        if constexpr (std::is_base_of_v<Object, Owner>)
            h.direct = [](Object* o, Args... a) { (static_cast<Owner*>(o)->*Fn)(a...); };
        Writable().items.push_back(h);
    }
    template <auto Fn, class C> void Unsubscribe(C* target) {
        using Owner = typename MemberOf<decltype(Fn)>::Class;
        Unsubscribe(static_cast<Owner*>(target), Fn);
    }
    template <class C> void Unsubscribe(C* target, void (C::*fn)(Args...)) {
        Handler h = Make(target, fn);
        if (!m_list) return;
        auto& items = m_list->items;
        for (size_t i = items.size(); i-- > 0;) {
            if (items[i].SameAs(h)) {
                Writable().items.erase(Writable().items.begin() + std::ptrdiff_t(i));
                return;
            }
        }
    }
    void Clear() {
        Release(m_list);
        m_list = nullptr;
    }
    size_t Count() const { return m_list ? m_list->items.size() : 0; }

    void Raise(Args... args) const {
        List* snapshot = m_list;
        if (!snapshot) return;
        ++snapshot->refs; // keeps this exact list alive and unchanged while we walk it
        const Handler* h = snapshot->items.data();
        const Handler* const end = h + snapshot->items.size();
        // One try around the walk rather than one per handler: a failing handler is logged and
        // the walk goes on after it.
        while (h != end) {
            try {
                for (; h != end; ++h) {
                    if (h->direct) {
                        if (detail::IsStillLive(h->handle)) h->direct(h->object, args...);
                    } else if (h->method) {
                        if (detail::IsStillLive(h->handle)) (h->object->*h->method)(args...);
                    } else if (!h->object || detail::IsStillLive(h->handle)) {
                        h->thunk(h->target, h->fn, args...);
                    }
                }
            } catch (...) {
                LogCurrentException(h->object, "event handler");
                ++h;
            }
        }
        Release(snapshot);
    }

private:
    using Thunk = void (*)(void*, const unsigned char*, Args...);
    using Method = void (Object::*)(Args...);
    using Direct = void (*)(Object*, Args...);
    template <class F> struct MemberOf;
    template <class C> struct MemberOf<void (C::*)(Args...)> { using Class = C; };
    struct Handler {
        // A handler on an Object is its member function seen as one of Object's, called
        // directly; others go through a thunk that knows their class.
        // What a raise reads first, together.
        Object* object = nullptr; // also for liveness and logs
        Direct direct = nullptr;  // set by Subscribe<&Class::Method>: calls it by name
        ObjectHandle handle;
        Method method = nullptr; // also what an unsubscribe compares
        void* target = nullptr;
        alignas(8) unsigned char fn[16] = {};
        Thunk thunk = nullptr;
        bool SameAs(const Handler& o) const {
            if (method || o.method) return object == o.object && method == o.method;
            return target == o.target && thunk == o.thunk && std::memcmp(fn, o.fn, sizeof fn) == 0;
        }
    };
    struct List {
        int refs = 1;
        std::vector<Handler> items;
    };

    template <class C> static Handler Make(C* target, void (C::*fn)(Args...)) {
        Handler h;
        if constexpr (std::is_base_of_v<Object, C>) {
            // Called on the object it was taken from, whose class declares it: well defined.
            h.object = target;
            h.method = static_cast<Method>(fn);
            h.handle = static_cast<const Object*>(target)->Handle();
        } else {
            using Fn = void (C::*)(Args...);
            static_assert(sizeof(Fn) <= 16, "member function pointer too large");
            h.target = target;
            std::memcpy(h.fn, &fn, sizeof(Fn));
            h.thunk = [](void* t, const unsigned char* raw, Args... a) {
                Fn f;
                std::memcpy(&f, raw, sizeof(Fn));
                (static_cast<C*>(t)->*f)(a...);
            };
        }
        return h;
    }

    // The list to change: ours when no raise holds it, else a fresh copy.
    List& Writable() {
        if (!m_list)
            m_list = new List();
        else if (m_list->refs > 1) {
            List* copy = new List();
            copy->items = m_list->items;
            Release(m_list);
            m_list = copy;
        }
        return *m_list;
    }
    static void Release(List* list) {
        if (list && --list->refs == 0) delete list;
    }

    List* m_list = nullptr;
};

} // namespace ls
