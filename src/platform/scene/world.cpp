/*
 * Owns the game objects of a scene, switches them on and off, destroys them and runs the frame.
 * Components enter the hook lists when they go live, and Step walks those lists phase by phase,
 * with the systems and timers called in between. Destroy marks and queues, and the end of the
 * frame does the removal through the same path as DestroyImmediate. Callbacks may destroy objects
 * at any point, so loops that run them take handles first and test them before touching an object
 * again.
 */
#include "platform/scene/world.hpp"

#include <algorithm>
#include <typeinfo>

#include "platform/scene/time.hpp"

namespace ls {

namespace {
// Not owned. It is the World that last called MakeCurrent, which the constructor and each Step do,
// so with several Worlds it is the one being stepped.
World* s_current = nullptr;
}

namespace detail {
// Hands out 0, 1, 2 and so on from one counter shared by the whole program, so a slot number means
// the same in every World.
uint32_t NextSystemSlot() {
    static uint32_t next = 0;
    return next++;
}
} // namespace detail

namespace {

// A failing callback fails again every frame: each (object, callback) is logged the first time
// and counted after that, and the count is told when the object is gone or the World ends.
struct CallbackFailure {
    // An empty handle when the error was logged without an object.
    ObjectHandle Object;
    std::string Callback;
    // Built when the failure is first logged, because the names can no longer be read once the
    // object is gone.
    std::string Where;
    // Failures after the first, which was logged in full: five failures in all leave 4 here.
    long Repeats = 0;
};
// One list for all Worlds, created on first use.
std::vector<CallbackFailure>& Failures() {
    static std::vector<CallbackFailure> failures;
    return failures;
}

void TellRepeats(const CallbackFailure& f) {
    if (f.Repeats > 0)
        Log::Warning(Str(f.Callback, f.Where, ": failed ", f.Repeats, " more time",
                         f.Repeats == 1 ? "" : "s", " after the error above"));
}

// Forgets the failures of objects that died, telling their counts, so the list stays as short as
// the number of failing objects alive.
void ForgetDeadFailures() {
    // The test also does the telling, so a count is reported exactly when its entry is dropped.
    // Entries without an object count as dead and go as well.
    std::erase_if(Failures(), [](const CallbackFailure& f) {
        if (f.Object.generation != 0 && detail::IsLive(f.Object)) return false;
        TellRepeats(f);
        return true;
    });
}

// Visits `root` and everything below it, depth first and in child order. Where `visit` returns
// false, what lies below that object is not visited.
template <class Visit> void VisitSubtree(GameObject& root, Visit visit) {
    // Children are pushed in reverse so that the first is popped first: for A with children B and
    // C, the order is A, B, what lies below B, then C. The stack holds plain pointers, so `visit`
    // must not destroy or move objects; the callers here only set flags and collect, and run
    // callbacks afterwards.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!visit(*o)) continue;
        const auto& kids = o->GetTransform().Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
}

// The handles of these objects, taken before any callback runs, so that one of the objects
// destroyed by an earlier callback is seen as gone rather than read.
std::vector<ObjectHandle> HandlesOf(const std::vector<GameObject*>& objects) {
    std::vector<ObjectHandle> handles;
    handles.reserve(objects.size());
    for (const GameObject* o : objects)
        handles.push_back(o->Handle());
    return handles;
}

} // namespace

// Call it only from inside a catch block. It throws the current exception again to find its type,
// and with none in flight that ends the program.
void LogCurrentException(const Object* context, std::string_view callback) {
    try {
        throw;
    } catch (const std::exception& e) {
        LogCallbackError(context, callback, e.what());
    } catch (...) {
        LogCallbackError(context, callback, "an exception that is not a std::exception");
    }
}

void LogCallbackError(const Object* context, std::string_view callback, const char* what) {
    const ObjectHandle handle = context ? context->Handle() : ObjectHandle{};
    auto& failures = Failures();
    for (auto& f : failures)
        if (f.Object == handle && f.Callback == callback) {
            ++f.Repeats;
            return;
        }
    std::string where;
    if (const auto* c = dynamic_cast<const Component*>(context))
        where = Str(" of ", c->GetType().Name, " on '", c->GetName(), "'");
    else if (context)
        where = Str(" on '", context->GetName(), "'");
    Log::Error(Str(callback, where, ": ", what));
    // Dead entries are cleared only once the list has reached 64, which spares the sweep on most
    // failures. If all of those objects are alive, the list simply grows past 64.
    if (failures.size() >= 64) ForgetDeadFailures();
    failures.push_back({handle, std::string(callback), std::move(where), 0});
}

// Gives 0 both for a callback that has not failed and for one that has failed once, since the
// first failure is not a repeat.
long RepeatedCallbackErrors(const Object* context, std::string_view callback) {
    const ObjectHandle handle = context ? context->Handle() : ObjectHandle{};
    for (const auto& f : Failures())
        if (f.Object == handle && f.Callback == callback) return f.Repeats;
    return 0;
}

World::World(WorldOptions options)
    : m_timeStorage(std::make_unique<ls::Time>()), m_time(*m_timeStorage), m_random(options.Seed) {
    m_time.FixedDeltaTime = options.FixedDeltaTime;
    MakeCurrent();
}

World::~World() {
    m_destroying = true;
    // The list is read again on each round because OnDisable and OnDestroy may add or remove
    // roots. Objects go before the timers, systems and assets, so these callbacks still find them
    // in place.
    while (!m_roots.empty())
        DestroyNow(*m_roots.back());
    m_objects.clear();
    m_timers.clear();
    m_systems.clear();
    m_assets.Clear();
    ForgetDeadFailures();
    // Another World may have become current since; that one keeps its place.
    if (s_current == this) s_current = nullptr;
}

long World::FrameCount() const {
    return m_time.FrameCount;
}

World* World::Current() {
    return s_current;
}
void World::MakeCurrent() {
    s_current = this;
}

// ---- objects ------------------------------------------------------------------------------------

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    // The object's position in m_objects, kept correct so that DestroyNow can remove it without a
    // search.
    go.m_ownerIndex = uint32_t(m_objects.size());
    m_objects.push_back(std::move(owned));
    // A child added to a half-built tree must wait with it, or its Awake would run before the rest
    // exists.
    go.m_underConstruction = parent && parent->GetGameObject().m_underConstruction;
    go.m_components.reserve(2); // most objects are a transform and one more component
    // Adopt reads the transform, so it has to exist by then.
    go.m_transform = &go.AddComponent<Transform>();
    Adopt(go, parent);
    if (!go.m_underConstruction) UpdateActivation(go);
    return go;
}

GameObject& World::CreateUnderConstruction(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    go.m_ownerIndex = uint32_t(m_objects.size());
    m_objects.push_back(std::move(owned));
    // Holds activation back, so components can be added and filled in before any Awake runs.
    // FinishConstruction must follow, or the object stays inactive.
    go.m_underConstruction = true;
    go.m_components.reserve(2);
    go.m_transform = &go.AddComponent<Transform>();
    Adopt(go, parent);
    return go;
}

void World::FinishConstruction(GameObject& root) {
    // The flag is cleared on the whole subtree before the single activation from the root; a child
    // still marked would be taken for one under construction.
    VisitSubtree(root, [](GameObject& o) {
        o.m_underConstruction = false;
        return true;
    });
    UpdateActivation(root);
}

void World::Adopt(GameObject& go, Transform* parent) {
    Transform& t = go.GetTransform();
    // A new object comes last among its parent's descendants (or last of all, as a root).
    LinkInOrder(go, go, 1, parent ? &LastInSubtree(parent->GetGameObject()) : m_orderLast);
    t.m_parent = parent;
    if (parent)
        parent->m_children.push_back(&t);
    else
        m_roots.push_back(&go);
    t.MarkDirty();
}

void World::RegisterComponent(Component& c) {
    // Rises with each component made. The walks are given the current m_nextSeq as their limit,
    // which is how components made during a phase are told apart.
    c.m_seq = m_nextSeq++;
    // A class without a type of its own (no LS_OBJECT) may override any hook.
    const TypeInfo& type = c.GetType();
    // A subclass without LS_OBJECT reports its base's type, so CppType differs from its real
    // class. Taking all hooks then means an override the type does not list is still called.
    c.m_hooks = type.CppType && *type.CppType == typeid(c) ? type.Hooks : ComponentHook::All;
}

// Runs just before the component's memory is freed, so the registry and all four lists must let go
// of it here.
void World::Release(Component& c) {
    RemoveFromRegistry(c);
    m_startList.Forget(c);
    m_fixedUpdateList.Forget(c);
    m_updateList.Forget(c);
    m_lateUpdateList.Forget(c);
}

void World::JoinHookLists(Component& c) {
    if (c.m_destroyMarked) return;
    // Joined even without a Start override, because RunStart is what sets m_started and the other
    // phases pass over components that lack it. One disabled before its Start joins again when
    // enabled.
    if (!c.m_started) m_startList.Add(c);
    if (c.m_hooks & ComponentHook::FixedUpdate) m_fixedUpdateList.Add(c);
    if (c.m_hooks & ComponentHook::Update) m_updateList.Add(c);
    if (c.m_hooks & ComponentHook::LateUpdate) m_lateUpdateList.Add(c);
}

void World::LeaveHookLists(Component& c) {
    m_startList.Remove(c);
    m_fixedUpdateList.Remove(c);
    m_updateList.Remove(c);
    m_lateUpdateList.Remove(c);
}

void World::Destroy(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (go->m_destroyMarked) return;
        // The whole subtree is marked, so a later Destroy on a child returns early. Only the top
        // handle is queued, since DestroyNow takes everything below it.
        VisitSubtree(*go, [](GameObject& o) {
            o.m_destroyMarked = true;
            return true;
        });
        m_pendingDestroy.push_back(go->Handle());
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->m_destroyMarked) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::Error(Str("Destroy: the Transform of '", c->GetName(),
                           "' cannot be removed; destroy the object"));
            return;
        }
        // The component gets no more per-frame hooks from here on, but m_live stays set, so
        // OnDisable and then OnDestroy still run at the end of the frame.
        c->m_destroyMarked = true;
        RemoveFromRegistry(*c); // like GetComponent, searches stop finding it at once
        LeaveHookLists(*c);
        m_pendingDestroy.push_back(c->Handle());
    } else {
        Log::Error(Str("Destroy: '", object.GetName(), "' is not a scene object"));
    }
}

void World::DestroyImmediate(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object))
        DestroyNow(*go);
    else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) return Destroy(object); // logs the same error
        DestroyComponentNow(*c);
    }
}

void World::UnloadScene() {
    // Handles are collected first because DestroyNow edits m_roots, and a callback of one root may
    // destroy another before its turn.
    std::vector<ObjectHandle> doomed;
    for (GameObject* root : m_roots)
        if (!root->IsKeptAcrossLoads()) doomed.push_back(root->Handle());
    for (ObjectHandle h : doomed)
        if (auto* go = static_cast<GameObject*>(Object::FromHandle(h))) DestroyNow(*go);
}

// Works in stages: OnDisable for the subtree, OnDestroy for the subtree, unlinking from the parent
// or the roots, then freeing. Nothing is freed by this call before its callbacks are done, so they
// can still reach the other objects of the subtree.
void World::DestroyNow(GameObject& root) {
    ObjectHandle rootHandle = root.Handle();
    if (root.ActiveInHierarchy()) Deactivate(root);
    if (!detail::IsLive(rootHandle)) return; // an OnDisable destroyed it already

    std::vector<GameObject*> all;
    VisitSubtree(root, [&all](GameObject& o) {
        o.m_destroyMarked = true;
        all.push_back(&o);
        return true;
    });
    const std::vector<ObjectHandle> handles = HandlesOf(all);
    for (size_t i = 0; i < all.size(); ++i) {
        if (!detail::IsLive(handles[i])) continue;
        GameObject* o = all[i];
        for (size_t k = 0; k < o->m_components.size(); ++k) {
            Component* c = o->m_components[k].get();
            // OnDestroy is paired with Awake: a component whose object was never active gets
            // neither.
            if (c->m_awoken) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    if (!detail::IsLive(rootHandle)) return;

    Transform& t = root.GetTransform();
    if (t.m_parent)
        t.DetachFromParent();
    else
        std::erase(m_roots, &root);

    // Parents come before their children in `all`, so going backwards frees the children first.
    for (size_t i = all.size(); i-- > 0;) {
        if (!detail::IsLive(handles[i])) continue;
        GameObject* o = all[i];
        for (auto& c : o->m_components)
            Release(*c);
        UnlinkFromOrder(*o, *o);
        uint32_t idx = o->m_ownerIndex;
        // Fills the gap with the last object instead of shifting the rest. Destroying B in [A, B,
        // C, D] pops D, gives it index 1 and swaps it in, leaving [A, D, C]. If the doomed object
        // was itself last, idx equals the new size and `last` already holds it.
        auto last = std::move(m_objects.back());
        m_objects.pop_back();
        if (idx < m_objects.size()) {
            last->m_ownerIndex = idx;
            std::swap(m_objects[idx], last); // `last` now holds the doomed object
        }
        last.reset();
    }
}

void World::DestroyComponentNow(Component& c) {
    ObjectHandle h = c.Handle();
    // Set before the callbacks, so that an OnDisable which enables the component again is refused
    // by EnableComponent.
    c.m_destroyMarked = true;
    DisableComponent(c);
    if (!detail::IsLive(h)) return;
    if (c.m_awoken) Guarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
    if (!detail::IsLive(h)) return;
    Release(c);
    auto& list = c.m_gameObject->m_components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            // Frees the component, so neither `c` nor the iterator may be used after this.
            list.erase(it);
            break;
        }
}

// For "A/B/C" each root named A is tried in turn: B is looked up among its children, then C below
// that. If a root lacks the rest of the path, the next root of the same name is tried. Within a
// root the first child of a given name is taken, without going back to try its namesakes.
GameObject* World::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : m_roots) {
        if (root->GetName() != first) continue;
        Transform* t = &root->GetTransform();
        std::string_view rest =
            slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        while (t && !rest.empty()) {
            size_t s = rest.find('/');
            t = t->Find(rest.substr(0, s));
            rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
        }
        if (t) return &t->GetGameObject();
    }
    return nullptr;
}

// ---- activation ---------------------------------------------------------------------------------

void World::UpdateActivation(GameObject& go) {
    Transform* parent = go.GetTransform().GetParent();
    // An object is active when its own switch is on, it is not under construction and its parent,
    // if it has one, is active. Nothing happens when that already matches, so repeated calls do no
    // harm.
    bool shouldBe = go.m_activeSelf && !go.m_underConstruction &&
                    (!parent || parent->GetGameObject().m_activeInHierarchy);
    if (shouldBe && !go.m_activeInHierarchy)
        Activate(go);
    else if (!shouldBe && go.m_activeInHierarchy)
        Deactivate(go);
}

void World::Activate(GameObject& root) {
    std::vector<GameObject*> order;
    VisitSubtree(root, [&order](GameObject& o) {
        // An object switched off itself keeps everything below it off, so the visit goes no deeper
        // there.
        if (!o.m_activeSelf || o.m_activeInHierarchy) return false;
        o.m_activeInHierarchy = true;
        order.push_back(&o);
        return true;
    });
    // Everything is findable before the first Awake, as in a loaded scene.
    for (GameObject* o : order)
        for (auto& c : o->m_components)
            AddToRegistry(*c);

    const std::vector<ObjectHandle> handles = HandlesOf(order);
    for (size_t i = 0; i < order.size(); ++i) {
        if (!detail::IsLive(handles[i])) continue;
        GameObject* o = order[i];
        // The size is read on each round, so components added by an Awake get their turn, and the
        // loop ends if a callback switches the object off.
        for (size_t k = 0; k < o->m_components.size() && o->m_activeInHierarchy; ++k) {
            Component* c = o->m_components[k].get();
            if (c->m_destroyMarked) continue;
            ObjectHandle ch = c->Handle();
            if (!c->m_awoken) {
                // Set before the call, so that Awake runs once even if it throws or switches its
                // own object off and on.
                c->m_awoken = true;
                Guarded(c, "Awake", [&] { c->Awake(); });
                if (!detail::IsLive(ch) || !detail::IsLive(handles[i])) break;
            }
            // Checked after Awake, which may have disabled the component or its object. m_live
            // pairs the callbacks: OnEnable sets out with it set, and DisableComponent needs it to
            // run OnDisable.
            if (c->m_enabled && !c->m_live && o->m_activeInHierarchy) {
                c->m_live = true;
                JoinHookLists(*c);
                Guarded(c, "OnEnable", [&] { c->OnEnable(); });
                if (!detail::IsLive(handles[i])) break;
            }
        }
    }
}

void World::Deactivate(GameObject& root) {
    std::vector<GameObject*> order;
    VisitSubtree(root, [&order](GameObject& o) {
        // Below an inactive object nothing is active, so there is nothing further to switch off.
        // All flags are cleared before the first OnDisable runs.
        if (!o.m_activeInHierarchy) return false;
        o.m_activeInHierarchy = false;
        order.push_back(&o);
        return true;
    });
    const std::vector<ObjectHandle> handles = HandlesOf(order);
    for (size_t i = 0; i < order.size(); ++i) {
        if (!detail::IsLive(handles[i])) continue;
        GameObject* o = order[i];
        for (size_t k = 0; k < o->m_components.size(); ++k)
            DisableComponent(*o->m_components[k]);
    }
}

void World::EnableComponent(Component& c) {
    if (!c.m_gameObject->m_activeInHierarchy || !c.m_enabled || c.m_live || c.m_destroyMarked)
        return;
    AddToRegistry(c);
    if (!c.m_awoken) {
        c.m_awoken = true;
        Guarded(&c, "Awake", [&] { c.Awake(); });
    }
    c.m_live = true;
    JoinHookLists(c);
    Guarded(&c, "OnEnable", [&] { c.OnEnable(); });
}

void World::DisableComponent(Component& c) {
    RemoveFromRegistry(c);
    if (!c.m_live) return;
    // Cleared before the callback, so a nested disable from within OnDisable returns early.
    c.m_live = false;
    LeaveHookLists(c);
    Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
}

// ---- timers
// ---------------------------------------------------------------------------------------

void World::InvokeRepeating(Component& owner, std::function<void()> fn, float delay, float period) {
    // Due in game time, so a TimeScale of 0 holds timers back. A period of 0 or less means a
    // single call.
    m_timers.push_back({Ref<Component>(owner), std::move(fn), m_time.Now + double(delay), period});
}

// Cancels all timers of this component by clearing their owner. The entries stay until RunTimers
// erases them, because it may be in the middle of its loop and relies on their indices.
void World::CancelInvoke(Component& owner) {
    for (Timer& t : m_timers)
        if (t.owner.Get() == &owner) t.owner.Reset();
}

// ---- the frame
// ------------------------------------------------------------------------------------

void World::Step(float realDeltaTime) {
    MakeCurrent();
    ls::Time& time = m_time;
    // A stall of 0.5 s counts as 1/3 s, and a negative time as 0. With TimeScale 0.5 that stall
    // gives a DeltaTime of about 0.167.
    time.UnscaledDeltaTime = std::clamp(realDeltaTime, 0.0f, time.MaximumDeltaTime);
    time.DeltaTime = time.UnscaledDeltaTime * time.TimeScale;
    time.Now += time.DeltaTime;
    time.UnscaledNow += time.UnscaledDeltaTime;
    ++time.FrameCount;

    RunInput();      // 1. input: the UI routes pointer events
    RunFixedSteps(); // 2. fixed steps: FixedUpdate, then physics and trigger events
    RunStart();      // 3. start: Start for components that have not started
    RunUpdate();     // 4. update
    RunAdvance();    // 5. advance: tweens and delayed calls, then repeating timers
    RunLateUpdate(); // 6. late update
    RunRender();     // 7. render: the render data is gathered
    RunEndOfFrame(); // 8. end of frame: marked objects go
}

// Calls a per-frame hook of every started component on `list`. Components made during the
// phase wait for the next frame, as they always have.
template <class F> void World::WalkStarted(HookList& list, const char* hook, F&& call) {
    list.Walk(m_nextSeq, [&](Component& c) {
        // Fixed steps come before RunStart in the frame, so a new component gets its first
        // FixedUpdate only after the frame in which it started.
        if (c.m_started) Guarded(&c, hook, [&] { call(c); });
    });
    list.Tidy();
}

void World::RunInput() {
    for (auto& s : m_systems)
        s->OnInput(*this);
}

void World::RunFixedSteps() {
    ls::Time& time = m_time;
    if (time.TimeScale <= 0) return;
    m_fixedAccumulator += time.DeltaTime;
    const float frameDelta = time.DeltaTime;
    // A small tolerance so 0.02 accumulated from float frame times still makes whole steps.
    while (m_fixedAccumulator >= double(time.FixedDeltaTime) - 1e-6) {
        // What is left over carries into the next frame: from empty, a DeltaTime of 0.05 with
        // steps of 0.02 runs two steps and keeps 0.01.
        m_fixedAccumulator -= time.FixedDeltaTime;
        time.InFixedStep = true;
        time.DeltaTime = time.FixedDeltaTime;
        time.FixedNow += time.FixedDeltaTime;
        WalkStarted(m_fixedUpdateList, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
        for (auto& s : m_systems)
            s->OnPhysicsStep(*this, time.FixedDeltaTime);
        time.InFixedStep = false;
        // Put back after each step, so that the later phases see the frame's own time.
        time.DeltaTime = frameDelta;
    }
}

void World::RunStart() {
    m_startList.Walk(m_nextSeq, [&](Component& c) {
        // Set and taken off the list before the call, so a Start that throws is not tried again.
        c.m_started = true;
        m_startList.Remove(c);
        if (c.m_hooks & ComponentHook::Start) Guarded(&c, "Start", [&] { c.Start(); });
    });
    m_startList.Tidy();
}

void World::RunUpdate() {
    WalkStarted(m_updateList, "Update", [](Component& c) { c.Update(); });
}

void World::RunAdvance() {
    for (auto& s : m_systems)
        s->OnAdvance(*this, m_time.DeltaTime, m_time.UnscaledDeltaTime);
    RunTimers();
}

void World::RunTimers() {
    const ls::Time& time = m_time;
    // Timers added by a callback lie beyond this count and wait for the next frame.
    size_t timerCount = m_timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        // Index, not reference: a callback may add timers and grow the vector.
        // The tolerance of the fixed steps: float frame times (0.02f is a hair under 1/50 s)
        // must not push a call one frame late.
        while (m_timers[i].owner && time.Now + 1e-6 >= m_timers[i].next) {
            Component* owner = m_timers[i].owner.Get();
            // Moved on before the callback, and also when the owner is inactive, so missed calls
            // do not pile up while it is off. For an active owner the loop catches up: due at 1.0
            // with period 0.1 and now 1.25, it runs for 1.0, 1.1 and 1.2.
            m_timers[i].next += m_timers[i].period > 0 ? m_timers[i].period : 1e30;
            if (owner->GetGameObject().ActiveInHierarchy()) {
                auto fn = m_timers[i].fn; // the callback may cancel, which clears the owner only
                Guarded(owner, "InvokeRepeating", fn);
            }
            if (m_timers[i].period <= 0) m_timers[i].owner.Reset();
        }
    }
    std::erase_if(m_timers, [](const Timer& t) { return !t.owner; });
}

void World::RunLateUpdate() {
    WalkStarted(m_lateUpdateList, "LateUpdate", [](Component& c) { c.LateUpdate(); });
}

void World::RunRender() {
    for (auto& s : m_systems)
        s->OnRender(*this);
}

void World::RunEndOfFrame() {
    // Indexed, with the size read each round, because an OnDisable or OnDestroy may queue more
    // objects; those go in this same pass. A handle whose object is already gone gives null and is
    // passed over.
    for (size_t i = 0; i < m_pendingDestroy.size(); ++i) {
        Object* o = Object::FromHandle(m_pendingDestroy[i]);
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o))
            DestroyNow(*go);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(*c);
    }
    m_pendingDestroy.clear();
    for (auto& s : m_systems)
        s->OnEndOfFrame(*this);
}

} // namespace ls
