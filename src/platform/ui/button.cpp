/*
 * Turns a press and release on the same button into guarded listener calls.
 */
#include "platform/ui/button.hpp"

#include "platform/scene/world.hpp"
#include "platform/ui/pointer_event.hpp"

namespace ls {

void Button::AddListener(std::function<void()> fn) {
    if (fn) m_listeners.push_back({std::move(fn), nullptr, {}});
}

void Button::Click() {
    // A copy: a listener may add or remove listeners, or destroy this button.
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& l : listeners) {
        // Listeners without a context carry an empty handle, so only bound ones are tested for a
        // dead target.
        if (l.Context && !detail::IsLive(l.Handle)) continue;
        Guarded(l.Context ? l.Context : this, "click listener", l.Fn);
    }
}

void Button::OnPointerDown(PointerEvent& event) {
    m_held = true;
}

void Button::OnPointerUp(PointerEvent& event) {
    const bool wasHeld = m_held;
    // Cleared before Click, because a listener may destroy this button.
    m_held = false;
    if (wasHeld && Interactable && event.ReleasedOver == &GetGameObject()) Click();
}

} // namespace ls
