#pragma once
// PublicEvent: the face a game event shows to the rest of the game. Anyone subscribes and
// unsubscribes; only the game manager raises, so no component can fake a level step.

#include <cstddef>

#include "platform/scene/event.hpp"

namespace BrindleSDK {

class GameManagerBase;

template <class E> class PublicEvent;

template <class... Args> class PublicEvent<ls::Event<Args...>> {
public:
    template <class C> void Subscribe(C* target, void (C::*fn)(Args...)) {
        m_event.Subscribe(target, fn);
    }
    template <class C> void Unsubscribe(C* target, void (C::*fn)(Args...)) {
        m_event.Unsubscribe(target, fn);
    }
    // The function named at compile time: called directly (see ls::Event).
    template <auto Fn, class C> void Subscribe(C* target) {
        m_event.template Subscribe<Fn>(target);
    }
    template <auto Fn, class C> void Unsubscribe(C* target) {
        m_event.template Unsubscribe<Fn>(target);
    }
    std::size_t Count() const { return m_event.Count(); }

private:
    friend class GameManagerBase;
    void Raise(Args... args) const { m_event.Raise(args...); }
    ls::Event<Args...> m_event;
};

} // namespace BrindleSDK
