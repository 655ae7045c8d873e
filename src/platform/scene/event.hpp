#pragma once
// Event<Args...>: a list of handlers, each an (object, member function) pair.
//
// - Subscribe appends; subscribing the same handler twice makes it run twice.
//   `Subscribe<&Class::Method>(target)` names the function at compile time: for a target that is
//   an Object the raise then calls it directly. `Subscribe(target, &Class::Method)` is the same
//   handler (either form unsubscribes the other), called through a member function pointer.
// - Handlers called the same way that follow one another (every rival's bot subscribing one
//   function, say) are walked in one loop: one indirect call for the row, not one per handler.
// - Unsubscribe removes the most recently added equal handler; an unknown one is ignored.
// - Raise calls the handlers in subscription order on the list as it stood when the raise
//   began: handlers added or removed meanwhile take part from the next raise on. The list is
//   copied only when it is changed during a raise, and the first raise after a change plans
//   the walk once; any other raise allocates nothing.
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

    template <class C> void Subscribe(C* target, void (C::*fn)(Args...)) { Add(Make(target, fn)); }
    template <auto Fn, class C> void Subscribe(C* target) {
        using Owner = typename MemberOf<decltype(Fn)>::Class;
        static_assert(std::is_base_of_v<Owner, C>, "the function is not one of the target's");
        Owner* owner = target;
        Handler h = Make(owner, Fn);
        if constexpr (std::is_base_of_v<Object, Owner>) {
            h.one = &One<&ByName<Owner, Fn>, true>;
            h.many = &Many<&ByName<Owner, Fn>, true>;
        }
        Add(h);
    }
    template <auto Fn, class C> void Unsubscribe(C* target) {
        using Owner = typename MemberOf<decltype(Fn)>::Class;
        Unsubscribe(static_cast<Owner*>(target), Fn);
    }
    template <class C> void Unsubscribe(C* target, void (C::*fn)(Args...)) {
        if (!m_list) return;
        const Handler h = Make(target, fn);
        const auto& items = m_list->items;
        for (size_t i = items.size(); i-- > 0;) {
            if (items[i].SameAs(h)) {
                List& list = Writable();
                list.items.erase(list.items.begin() + std::ptrdiff_t(i));
                list.planned = false;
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
        // A list is changed only while no raise holds it (else it is copied), so one that is
        // not planned yet is walked by no other raise: its steps can be made now.
        if (!snapshot->planned) snapshot->Plan();
        ++snapshot->refs; // keeps this exact list alive and unchanged while we walk it
        const Step* s = snapshot->steps.data();
        const Step* const end = s + snapshot->steps.size();
        // Each step logs its handlers' failures and goes on, so nothing escapes this loop.
        // Four steps a turn: a quarter of the loop's jumps.
        for (; end - s >= 4; s += 4) {
            s[0].call(s[0].first, s[0].last, args...);
            s[1].call(s[1].first, s[1].last, args...);
            s[2].call(s[2].first, s[2].last, args...);
            s[3].call(s[3].first, s[3].last, args...);
        }
        for (; s != end; ++s)
            s->call(s->first, s->last, args...);
        Release(snapshot);
    }

private:
    template <class F> struct MemberOf;
    template <class C> struct MemberOf<void (C::*)(Args...)> { using Class = C; };
    using Method = void (Object::*)(Args...);
    struct Handler;
    // Calls the live handlers in [first, last).
    using Call = void (*)(const Handler* first, const Handler* last, Args...);
    struct Handler {
        ObjectHandle handle;    // the Object's; none (index 0) for a target that is no Object
        void* target = nullptr; // an Object stored as Object*, else the target itself
        Call one = nullptr;     // calls this handler alone
        Call many = nullptr;    // walks a row of handlers called the way this one is
        // The member function, as one of Object's for an Object: what an unsubscribe compares,
        // and what the pointer form calls.
        alignas(8) unsigned char fn[16] = {};

        bool OnObject() const { return handle.index != 0; }
        const Object* Owner() const {
            return OnObject() ? static_cast<const Object*>(target) : nullptr;
        }
        bool SameAs(const Handler& o) const {
            // An Object's handler is the same whichever form made it; a plain target's is the
            // same only through the same class (its call).
            return target == o.target && OnObject() == o.OnObject() &&
                   (OnObject() || one == o.one) && std::memcmp(fn, o.fn, sizeof fn) == 0;
        }
    };
    // What a raise does, in order: one handler, or a row of handlers called the same way.
    struct Step {
        Call call;
        const Handler* first;
        const Handler* last;
    };
    struct List {
        int refs = 1;
        std::vector<Handler> items;
        std::vector<Step> steps; // points into items; made by the first raise after a change
        bool planned = false;
        void Plan() {
            steps.clear();
            const Handler* h = items.data();
            const Handler* const end = h + items.size();
            while (h != end) {
                const Handler* next = h + 1;
                while (next != end && next->many == h->many)
                    ++next;
                steps.push_back({next - h > 1 ? h->many : h->one, h, next});
                h = next;
            }
            planned = true;
        }
    };

    // How one handler is called, by the way it was subscribed.
    template <class Owner, auto Fn> static void ByName(const Handler& h, Args... a) {
        (static_cast<Owner*>(static_cast<Object*>(h.target))->*Fn)(a...);
    }
    static void ByMethod(const Handler& h, Args... a) {
        Method m;
        std::memcpy(&m, h.fn, sizeof(Method));
        (static_cast<Object*>(h.target)->*m)(a...);
    }
    template <class C> static void ByPointer(const Handler& h, Args... a) {
        void (C::*f)(Args...);
        std::memcpy(&f, h.fn, sizeof f);
        (static_cast<C*>(h.target)->*f)(a...);
    }
    // A handler on an Object is called only while the Object lives.
    template <bool onObject> static bool IsLive(const Handler& h) {
        return !onObject || detail::IsStillLive(h.handle);
    }
    // A failing handler is logged, and the raise goes on after it.
    template <auto Invoke, bool onObject>
    static void One(const Handler* h, const Handler*, Args... a) {
        try {
            if (IsLive<onObject>(*h)) [[likely]]
                Invoke(*h, a...);
        } catch (...) {
            LogCurrentException(h->Owner(), "event handler");
        }
    }
    template <auto Invoke, bool onObject>
    static void Many(const Handler* h, const Handler* last, Args... a) {
        while (h != last) {
            try {
                for (; h != last; ++h)
                    if (IsLive<onObject>(*h)) [[likely]]
                        Invoke(*h, a...);
            } catch (...) {
                LogCurrentException(h->Owner(), "event handler");
                ++h;
            }
        }
    }

    template <class C> static Handler Make(C* target, void (C::*fn)(Args...)) {
        Handler h;
        if constexpr (std::is_base_of_v<Object, C>) {
            // Called on the object it was taken from, whose class declares it: well defined.
            const Object* object = target;
            const Method method = static_cast<Method>(fn);
            static_assert(sizeof(Method) <= sizeof h.fn, "member function pointer too large");
            h.handle = object->Handle();
            h.target = static_cast<Object*>(target);
            std::memcpy(h.fn, &method, sizeof(Method));
            h.one = &One<&ByMethod, true>;
            h.many = &Many<&ByMethod, true>;
        } else {
            static_assert(sizeof(fn) <= sizeof h.fn, "member function pointer too large");
            h.target = target;
            std::memcpy(h.fn, &fn, sizeof(fn));
            h.one = &One<&ByPointer<C>, false>;
            h.many = &Many<&ByPointer<C>, false>;
        }
        return h;
    }

    void Add(const Handler& h) {
        List& list = Writable();
        list.items.push_back(h);
        list.planned = false;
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
