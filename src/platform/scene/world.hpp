#pragma once
// The World: owns every GameObject and runs the frame.
//
// One frame (Step), in this order:
//   1. input          systems' OnInput (the UI routes pointer events)
//   2. fixed steps    for each whole physics step of scaled time: FixedUpdate, then the
//                     systems' OnPhysicsStep (physics delivers trigger events); none at scale 0
//   3. start          Start for components that have not started
//   4. update         Update
//   5. advance        systems' OnAdvance (tweens, delayed calls), then repeating timers
//   6. late update    LateUpdate
//   7. render         systems' OnRender
//   8. end of frame   objects marked by Destroy are removed; systems' OnEndOfFrame
//
// Every callback runs inside Guarded(): a MissingReference (or any other exception) is logged
// with the object and component and the frame goes on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/asset.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/guarded.hpp"
#include "platform/scene/hook_list.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/random.hpp"

namespace ls {

struct Time;

// A runtime module that takes part in the frame (tweens, physics, UI, audio, ...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnInput(World& world) {}
    virtual void OnPhysicsStep(World& world, float step) {}
    virtual void OnAdvance(World& world, float deltaTime, float unscaledDeltaTime) {}
    virtual void OnRender(World& world) {}
    virtual void OnEndOfFrame(World& world) {}
};

namespace detail {
uint32_t NextSystemSlot();
template <class S> uint32_t SystemSlot() {
    static const uint32_t slot = NextSystemSlot();
    return slot;
}
} // namespace detail

struct WorldOptions {
    uint64_t Seed = 1;
    float FixedDeltaTime = 0.02f;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The World that static accessors (singletons, tweens) use: the last one made current,
    // which a new World does by itself.
    static World* Current();
    void MakeCurrent();

    // ---- objects -------------------------------------------------------------------------------
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // An object whose subtree runs no callbacks until FinishConstruction (the content loader).
    GameObject& CreateUnderConstruction(std::string name, Transform* parent = nullptr);
    void FinishConstruction(GameObject& root);
    // Marks an object (with its children) or a component for removal at the end of the frame.
    void Destroy(Object& object);
    void Destroy(GameObject* object) {
        if (object) Destroy(*object);
    }
    // Removes at once: OnDisable then OnDestroy, then the memory.
    void DestroyImmediate(Object& object);
    // Destroys every root object not kept across loads, at once.
    void UnloadScene();
    const std::vector<GameObject*>& Roots() const { return m_roots; }
    // An object by path from the roots ("HUD/welcome/start"), active or not.
    GameObject* FindByPath(std::string_view path) const;

    // ---- finding active components --------------------------------------------------------------
    // Active, enabled components of a type (subtypes included) in scene order: roots in order,
    // depth first, an object's components in order. Answered from a registry the World keeps
    // in that order, not from a walk or a sort.
    Component* FindFirstActive(const TypeInfo& type);
    template <class T> T* FindFirstActive() {
        return static_cast<T*>(FindFirstActive(T::StaticType()));
    }
    std::vector<Component*> FindAllActive(const TypeInfo& type) const;
    template <class T> std::vector<T*> FindAllActive() const {
        std::vector<T*> out;
        ForEachActive<T>([&](T& c) { out.push_back(&c); });
        return out;
    }
    // Calls fn(T&) for each, in scene order, allocating nothing. fn must not create, destroy,
    // enable or disable components of the type (collect them with FindAllActive for that).
    template <class T, class F> void ForEachActive(F&& fn) const {
        VisitActive(
            T::StaticType(),
            [](void* f, Component& c) {
                (*static_cast<std::remove_reference_t<F>*>(f))(static_cast<T&>(c));
            },
            const_cast<void*>(static_cast<const void*>(&fn)));
    }

    // ---- assets, time, random
    // ---------------------------------------------------------------------
    AssetStore& Assets() { return m_assets; }
    ls::Time& Time() { return m_time; }
    const ls::Time& Time() const { return m_time; }
    Random& GetRandom() { return m_random; }

    // ---- systems
    // ------------------------------------------------------------------------------------ Systems
    // take part in the frame in the order added.
    template <class S, class... Args> S& AddSystem(Args&&... args) {
        auto owned = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *owned;
        uint32_t slot = detail::SystemSlot<S>();
        if (m_systemBySlot.size() <= slot) m_systemBySlot.resize(slot + 1, nullptr);
        m_systemBySlot[slot] = &ref;
        m_systems.push_back(std::move(owned));
        return ref;
    }
    template <class S> S* GetSystem() const {
        uint32_t slot = detail::SystemSlot<S>();
        return slot < m_systemBySlot.size() ? static_cast<S*>(m_systemBySlot[slot]) : nullptr;
    }

    // ---- repeating timed calls
    // ----------------------------------------------------------------------
    void InvokeRepeating(Component& owner, std::function<void()> fn, float delay, float period);
    void CancelInvoke(Component& owner);

    // ---- the frame
    // --------------------------------------------------------------------------------------
    void Step(float realDeltaTime);
    long FrameCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void Adopt(GameObject& object, Transform* parent);
    void RegisterComponent(Component& c);
    void UpdateActivation(GameObject& object);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    // The one place a component's memory goes: off every list first.
    void Release(Component& c);

    // The frame's phases (the list at the top of this file).
    void RunInput();
    void RunFixedSteps();
    void RunStart();
    void RunUpdate();
    void RunAdvance();
    void RunTimers();
    void RunLateUpdate();
    void RunRender();
    void RunEndOfFrame();

    // Per-frame hook lists (creation order): a component is on a list while it is active and
    // enabled and its class overrides the hook; the start list holds those not yet started.
    void JoinHookLists(Component& c);
    void LeaveHookLists(Component& c);
    template <class F> void WalkStarted(HookList& list, const char* hook, F&& call);

    // Scene order (world_find.cpp): a list of every object, depth first, with labels.
    void LinkInOrder(GameObject& first, GameObject& last, size_t count, GameObject* after);
    void UnlinkFromOrder(GameObject& first, GameObject& last);
    void SpreadLabels(GameObject* after, GameObject& first, size_t count);
    void RelabelAll();
    static GameObject& LastInSubtree(GameObject& object);
    // Transform::SetParent: moves an object's subtree in the scene order, after it left its old
    // parent and before it joins the new one.
    void MoveInOrder(GameObject& object, Transform* newParent);

    // Active components by exact type, each list in scene order.
    struct TypeSlot {
        std::vector<Component*> active; // scene order once tidy; null where removed
        uint32_t holes = 0;
        bool unsorted = false; // an object with members moved in the hierarchy
        uint32_t version = 1;  // bumped on changes to this type or a subtype
        Component* cached = nullptr;
        uint32_t cachedVersion = 0;
        uint32_t cachedOrder = 0;
        bool cachedMany = false;
    };
    TypeSlot& SlotOf(const TypeInfo& type) const;
    static bool SceneBefore(const Component* a, const Component* b);
    void AddToRegistry(Component& c);
    void RemoveFromRegistry(Component& c);
    void Tidy(TypeSlot& slot) const;
    void VisitActive(const TypeInfo& type, void (*fn)(void*, Component&), void* context) const;

    struct Timer {
        Ref<Component> owner;
        std::function<void()> fn;
        double next;
        float period;
    };

    // Out of line, so that a change to time.hpp rebuilds only what reads the time.
    std::unique_ptr<ls::Time> m_timeStorage;
    ls::Time& m_time;
    Random m_random;
    AssetStore m_assets;
    std::vector<GameObject*> m_roots;
    std::vector<std::unique_ptr<GameObject>> m_objects; // ownership; order is not scene order
    GameObject* m_orderFirst = nullptr;
    GameObject* m_orderLast = nullptr;
    uint32_t m_orderVersion = 1; // bumped when objects move in the scene order
    uint64_t m_nextSeq = 1;
    HookList m_startList{ComponentHook::Start};
    HookList m_fixedUpdateList{ComponentHook::FixedUpdate};
    HookList m_updateList{ComponentHook::Update};
    HookList m_lateUpdateList{ComponentHook::LateUpdate};
    std::vector<ObjectHandle> m_pendingDestroy;
    mutable std::vector<TypeSlot> m_registry;
    std::vector<Timer> m_timers;
    double m_fixedAccumulator = 0;
    std::vector<std::unique_ptr<WorldSystem>> m_systems;
    std::vector<WorldSystem*> m_systemBySlot;
    bool m_destroying = false;
};

} // namespace ls
