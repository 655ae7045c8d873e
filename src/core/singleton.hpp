#pragma once
// One live copy of each manager, reached as T::Instance() at the moment of use.
//
//   SingletonBase<T>   the root: a component whose creation handler (Awake) does nothing
//   Singleton<T>       Instance(): the first active T of the current World (subtypes included),
//                      looked up on every read; with none active, a fresh T on a new object
//                      named "Runtime_Singleton <full name of T>"
//                      Awake (sealed): the first copy records itself, moves to the scene root
//                      and is kept across scene loads; later copies are left alone
//
// A manager's full name is its LS_OBJECT name, namespace included:
//   class GameManager : public GameManagerBase {
//       LS_OBJECT(GameManager, GameManagerBase, "BrindleSDK.GameManager") ...
// where GameManagerBase derives from Singleton<GameManager>.

#include <string>

#include "platform/scene/game_object.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/transform.hpp"

namespace BrindleSDK {

// What Instance() returns: a Ref, so using an empty one throws MissingReference (logged by the
// World's guarded calls, never a crash), that also converts to T* for callers that test it.
template <class T> class InstanceRef : public ls::Ref<T> {
public:
    InstanceRef() = default;
    InstanceRef(const ls::Ref<T>& ref) : ls::Ref<T>(ref) {}
    operator T*() const { return this->Get(); }
};

template <class T> class SingletonBase : public ls::Component {
    LS_OBJECT_INLINE(SingletonBase, ls::Component, "BrindleSDK.SingletonBase")
public:
    // The creation handler.
    void Awake() override {}

protected:
    SingletonBase() = default;
};

template <class T> class Singleton : public SingletonBase<Singleton<T>> {
    LS_OBJECT_INLINE(Singleton, SingletonBase<Singleton<T>>, "BrindleSDK.Singleton")
public:
    // Never empty while a World is current. Answered from the World's registry of active
    // components, so reading it every physics step is cheap.
    static InstanceRef<T> Instance();

    // Declared for the managers' own debug output; nothing in the game reads it.
    bool IsSingletonLogsEnabled() const { return m_IsSingletonLogsEnabled; }
    void SetIsSingletonLogsEnabled(bool enabled) { m_IsSingletonLogsEnabled = enabled; }

    // Sealed: managers start their own work in OnEnable or Start.
    void Awake() final;

protected:
    Singleton() = default;
    // Moves this object to the scene root (keeping its world placement) and keeps it across
    // scene loads.
    void setPersistent();

private:
    // A Ref, so a manager that died with its World or level reads empty. Held as a Component so
    // that Awake needs no complete T: seeing a manager's base need not mean seeing the manager.
    static inline ls::Ref<ls::Component> s_instance;
    bool m_IsSingletonLogsEnabled = false;
};

namespace detail {
// The first active component of `type` in the current World, else one made by `add` on a new
// object named "Runtime_Singleton <full name>"; null, with an error logged, without a World.
ls::Component* FindOrCreateSingleton(const ls::TypeInfo& type,
                                     ls::Component& (*add)(ls::GameObject& object));
} // namespace detail

template <class T> InstanceRef<T> Singleton<T>::Instance() {
    ls::Component* found = detail::FindOrCreateSingleton(
        T::StaticType(), [](ls::GameObject& go) -> ls::Component& { return go.AddComponent<T>(); });
    if (!found) return {};
    s_instance = found; // a fresh copy's Awake has run: recorded and kept
    return ls::Ref<T>(static_cast<T*>(found));
}

template <class T> void Singleton<T>::Awake() {
    if (s_instance) return; // a second copy is neither recorded nor destroyed
    s_instance = this;
    setPersistent();
}

template <class T> void Singleton<T>::setPersistent() {
    ls::Transform& transform = this->GetTransform();
    if (transform.GetParent()) transform.SetParent(nullptr);
    this->GetGameObject().KeepAcrossLoads();
}

} // namespace BrindleSDK
