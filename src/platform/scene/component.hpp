#pragma once
// Component: a behaviour on a GameObject. Every hook is an empty virtual; the World calls them in
// the order DESIGN.md section 3 fixes (Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate,
// OnDisable, OnDestroy), each inside a guarded call.

#include <functional>

#include "platform/scene/reflect.hpp"

namespace ls {

class GameObject;
class Transform;
class World;
class Collider;
struct PointerEvent;

class Component : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    std::string_view GetName() const override;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    // A disabled component keeps its state but gets no Update and no OnEnable.
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return m_started; }

    template <class T> T* GetComponent() const;

    // Calls `fn` after `delay` seconds of game time, then every `period` seconds, while this
    // component lives. CancelInvoke stops all of this component's repeating calls.
    void InvokeRepeating(std::function<void()> fn, float delay, float period);
    template <class C> void InvokeRepeating(void (C::*fn)(), float delay, float period) {
        auto* self = static_cast<C*>(this);
        InvokeRepeating([self, fn] { (self->*fn)(); }, delay, period);
    }
    void CancelInvoke();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    // UI: a press bubbles from the element under the pointer to its parents until a component
    // that answers WantsPointerEvents() takes it.
    virtual bool WantsPointerEvents() const { return false; }
    virtual void OnPointerDown(PointerEvent& event) {}
    virtual void OnPointerUp(PointerEvent& event) {}

private:
    friend class GameObject;
    friend class World;
    friend class HookList;

    GameObject* m_gameObject = nullptr;
    uint64_t m_seq = 0;         // creation order, the order of the per-frame hooks
    uint32_t m_activeIndex = 0; // place in the registry of active components
    uint8_t m_hooks = 0;        // the per-frame hooks its class overrides (ComponentHook bits)
    uint8_t m_hooksListed = 0;  // the World's hook lists that hold an entry for it
    uint8_t m_hooksOn = 0;      // ... and those whose entry is current
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;       // OnEnable called and OnDisable not since
    bool m_registered = false; // in the registry of active components
    bool m_destroyMarked = false;
};

} // namespace ls
