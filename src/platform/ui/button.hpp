#pragma once
// Button: click listeners, run in the order added, each inside its own guarded call. A click is
// a release over the button that took the press (a press that slides off and is released
// elsewhere does not click). A button that is not Interactable still takes presses, so they do
// not fall through to what lies behind it, but never clicks.

#include <functional>
#include <vector>

#include "platform/scene/component.hpp"

namespace ls {

class Button final : public Component {
    LS_OBJECT(Button, Component, "Button")
public:
    bool Interactable = true;

    void AddListener(std::function<void()> fn);
    // A listener bound to a component or object: skipped once its target is gone, and named in
    // the log when it throws.
    template <class C> void AddListener(C* target, void (C::*fn)()) {
        Listener l;
        l.Fn = [target, fn] { (target->*fn)(); };
        if constexpr (std::is_base_of_v<Object, C>) {
            l.Context = target;
            l.Handle = static_cast<const Object*>(target)->Handle();
        }
        m_listeners.push_back(std::move(l));
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    int ListenerCount() const { return int(m_listeners.size()); }
    // Runs the listeners now, as a click would (ignores Interactable). Listeners added or removed
    // by a listener take part from the next click.
    void Click();
    bool IsHeld() const { return m_held; }

    bool WantsPointerEvents() const override { return true; }
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnDisable() override { m_held = false; }

    static void Reflect(FieldTable<Button>& t) { t.Field("Interactable", &Button::Interactable); }

private:
    struct Listener {
        std::function<void()> Fn;
        const Object* Context = nullptr;
        ObjectHandle Handle;
    };
    std::vector<Listener> m_listeners;
    bool m_held = false;
};

} // namespace ls
