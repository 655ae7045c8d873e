#include "platform/scene/world.hpp"

#include <algorithm>

#include "platform/scene/time.hpp"

namespace ls {

namespace {
World* s_current = nullptr;
}

namespace detail {
uint32_t NextSystemSlot() {
    static uint32_t next = 0;
    return next++;
}
} // namespace detail

namespace {

// A failing callback fails again every frame: each (object, callback) is logged the first time
// and counted after that, and the count is told when the object is gone or the World ends.
struct CallbackFailure {
    ObjectHandle Object;
    std::string Callback;
    std::string Where;
    long Repeats = 0;
};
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
    std::erase_if(Failures(), [](const CallbackFailure& f) {
        if (f.Object.generation != 0 && detail::IsLive(f.Object)) return false;
        TellRepeats(f);
        return true;
    });
}

} // namespace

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
    if (failures.size() >= 64) ForgetDeadFailures();
    failures.push_back({handle, std::string(callback), std::move(where), 0});
}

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
    while (!m_roots.empty())
        DestroyNow(*m_roots.back());
    m_objects.clear();
    m_timers.clear();
    m_systems.clear();
    m_assets.Clear();
    ForgetDeadFailures();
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
    go.m_ownerIndex = uint32_t(m_objects.size());
    m_objects.push_back(std::move(owned));
    go.m_underConstruction = parent && parent->GetGameObject().m_underConstruction;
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
    go.m_underConstruction = true;
    go.m_transform = &go.AddComponent<Transform>();
    Adopt(go, parent);
    return go;
}

void World::FinishConstruction(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->m_underConstruction = false;
        for (Transform* c : o->GetTransform().Children())
            stack.push_back(&c->GetGameObject());
    }
    UpdateActivation(root);
}

void World::Adopt(GameObject& go, Transform* parent) {
    Transform& t = go.GetTransform();
    t.m_parent = parent;
    if (parent)
        parent->m_children.push_back(&t);
    else
        m_roots.push_back(&go);
    t.MarkDirty();
    OrderChanged();
}

void World::RegisterComponent(Component& c) {
    c.m_worldIndex = uint32_t(m_components.size());
    m_components.push_back(&c);
}

void World::Destroy(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (go->m_destroyMarked) return;
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->m_destroyMarked = true;
            for (Transform* c : o->GetTransform().Children())
                stack.push_back(&c->GetGameObject());
        }
        m_pendingDestroy.push_back(go->Handle());
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->m_destroyMarked) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::Error(Str("Destroy: the Transform of '", c->GetName(),
                           "' cannot be removed; destroy the object"));
            return;
        }
        c->m_destroyMarked = true;
        RemoveFromRegistry(*c); // like GetComponent, searches stop finding it at once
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
    std::vector<ObjectHandle> doomed;
    for (GameObject* root : m_roots)
        if (!root->IsKeptAcrossLoads()) doomed.push_back(root->Handle());
    for (ObjectHandle h : doomed)
        if (auto* go = static_cast<GameObject*>(Object::FromHandle(h))) DestroyNow(*go);
}

void World::DestroyNow(GameObject& root) {
    ObjectHandle rootHandle = root.Handle();
    if (root.ActiveInHierarchy()) Deactivate(root);
    if (!detail::IsLive(rootHandle)) return; // an OnDisable destroyed it already

    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->m_destroyMarked = true;
        all.push_back(o);
        const auto& kids = o->GetTransform().Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
    std::vector<ObjectHandle> handles;
    for (GameObject* o : all)
        handles.push_back(o->Handle());
    for (size_t i = 0; i < all.size(); ++i) {
        if (!detail::IsLive(handles[i])) continue;
        GameObject* o = all[i];
        for (size_t k = 0; k < o->m_components.size(); ++k) {
            Component* c = o->m_components[k].get();
            if (c->m_awoken) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    if (!detail::IsLive(rootHandle)) return;

    Transform& t = root.GetTransform();
    if (t.m_parent)
        t.DetachFromParent();
    else
        std::erase(m_roots, &root);
    OrderChanged();

    for (size_t i = all.size(); i-- > 0;) {
        if (!detail::IsLive(handles[i])) continue;
        GameObject* o = all[i];
        for (auto& c : o->m_components) {
            RemoveFromRegistry(*c);
            m_components[c->m_worldIndex] = nullptr;
        }
        m_componentsHaveHoles = true;
        uint32_t idx = o->m_ownerIndex;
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
    c.m_destroyMarked = true;
    DisableComponent(c);
    if (!detail::IsLive(h)) return;
    if (c.m_awoken) Guarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
    if (!detail::IsLive(h)) return;
    RemoveFromRegistry(c);
    m_components[c.m_worldIndex] = nullptr;
    m_componentsHaveHoles = true;
    auto& list = c.m_gameObject->m_components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            list.erase(it);
            break;
        }
}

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
    bool shouldBe = go.m_activeSelf && !go.m_underConstruction &&
                    (!parent || parent->GetGameObject().m_activeInHierarchy);
    if (shouldBe && !go.m_activeInHierarchy)
        Activate(go);
    else if (!shouldBe && go.m_activeInHierarchy)
        Deactivate(go);
}

void World::Activate(GameObject& root) {
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->m_activeSelf || o->m_activeInHierarchy) continue;
        o->m_activeInHierarchy = true;
        order.push_back(o);
        const auto& kids = o->GetTransform().Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
    // Everything is findable before the first Awake, as in a loaded scene.
    for (GameObject* o : order)
        for (auto& c : o->m_components)
            AddToRegistry(*c);

    std::vector<ObjectHandle> handles;
    for (GameObject* o : order)
        handles.push_back(o->Handle());
    for (size_t i = 0; i < order.size(); ++i) {
        if (!detail::IsLive(handles[i])) continue;
        GameObject* o = order[i];
        for (size_t k = 0; k < o->m_components.size() && o->m_activeInHierarchy; ++k) {
            Component* c = o->m_components[k].get();
            if (c->m_destroyMarked) continue;
            ObjectHandle ch = c->Handle();
            if (!c->m_awoken) {
                c->m_awoken = true;
                Guarded(c, "Awake", [&] { c->Awake(); });
                if (!detail::IsLive(ch) || !detail::IsLive(handles[i])) break;
            }
            if (c->m_enabled && !c->m_live && o->m_activeInHierarchy) {
                c->m_live = true;
                Guarded(c, "OnEnable", [&] { c->OnEnable(); });
                if (!detail::IsLive(handles[i])) break;
            }
        }
    }
}

void World::Deactivate(GameObject& root) {
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->m_activeInHierarchy) continue;
        o->m_activeInHierarchy = false;
        order.push_back(o);
        const auto& kids = o->GetTransform().Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
    std::vector<ObjectHandle> handles;
    for (GameObject* o : order)
        handles.push_back(o->Handle());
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
    Guarded(&c, "OnEnable", [&] { c.OnEnable(); });
}

void World::DisableComponent(Component& c) {
    RemoveFromRegistry(c);
    if (!c.m_live) return;
    c.m_live = false;
    Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
}

// ---- registry of active components --------------------------------------------------------------

World::TypeSlot& World::SlotOf(const TypeInfo& type) {
    if (m_registry.size() <= type.Id)
        m_registry.resize(std::max<size_t>(type.Id + 1, TypeInfo::IdCount()));
    return m_registry[type.Id];
}

void World::AddToRegistry(Component& c) {
    if (c.m_registered || !c.m_enabled || c.m_destroyMarked || !c.m_gameObject->m_activeInHierarchy)
        return;
    const TypeInfo& type = c.GetType();
    TypeSlot& slot = SlotOf(type);
    c.m_activeIndex = uint32_t(slot.active.size());
    slot.active.push_back(&c);
    c.m_registered = true;
    for (const TypeInfo* t = &type; t; t = t->Base)
        ++SlotOf(*t).version;
}

void World::RemoveFromRegistry(Component& c) {
    if (!c.m_registered) return;
    const TypeInfo& type = c.GetType();
    TypeSlot& slot = SlotOf(type);
    Component* last = slot.active.back();
    slot.active[c.m_activeIndex] = last;
    last->m_activeIndex = c.m_activeIndex;
    slot.active.pop_back();
    c.m_registered = false;
    for (const TypeInfo* t = &type; t; t = t->Base)
        ++SlotOf(*t).version;
}

namespace {
// Scene order as a key compared lexicographically: root index and sibling indices from the root
// down (each + 1), a 0 that ends the path, then the component's index. The 0 puts an object's
// own components before any of its children's, whatever the component index.
std::vector<uint32_t> SceneOrderKey(const Component& c, const std::vector<GameObject*>& roots) {
    std::vector<uint32_t> key;
    const GameObject& go = c.GetGameObject();
    const auto& comps = go.Components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &c) key.push_back(uint32_t(i));
    key.push_back(0);
    const Transform* t = &go.GetTransform();
    while (t->GetParent()) {
        key.push_back(uint32_t(t->GetSiblingIndex()) + 1);
        t = t->GetParent();
    }
    auto it = std::find(roots.begin(), roots.end(), &t->GetGameObject());
    key.push_back(uint32_t(it - roots.begin()) + 1);
    std::reverse(key.begin(), key.end());
    return key;
}
} // namespace

Component* World::FindFirstActive(const TypeInfo& type) {
    TypeSlot& q = SlotOf(type);
    if (q.cachedVersion == q.version && (!q.cachedMany || q.cachedOrder == m_orderVersion))
        return q.cached;

    Component* best = nullptr;
    std::vector<uint32_t> bestKey;
    int found = 0;
    for (const TypeInfo* d : type.Descendants) {
        for (Component* c : SlotOf(*d).active) {
            ++found;
            if (!best) {
                best = c;
                continue;
            }
            if (bestKey.empty()) bestKey = SceneOrderKey(*best, m_roots);
            auto key = SceneOrderKey(*c, m_roots);
            if (key < bestKey) {
                best = c;
                bestKey = std::move(key);
            }
        }
    }
    TypeSlot& slot = SlotOf(type); // SlotOf may have grown the registry
    slot.cached = best;
    slot.cachedVersion = slot.version;
    slot.cachedOrder = m_orderVersion;
    slot.cachedMany = found > 1;
    return best;
}

std::vector<Component*> World::FindAllActive(const TypeInfo& type) const {
    std::vector<std::pair<std::vector<uint32_t>, Component*>> keyed;
    for (const TypeInfo* d : type.Descendants)
        if (d->Id < m_registry.size())
            for (Component* c : m_registry[d->Id].active)
                keyed.emplace_back(SceneOrderKey(*c, m_roots), c);
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Component*> out;
    for (auto& k : keyed)
        out.push_back(k.second);
    return out;
}

// ---- timers
// ---------------------------------------------------------------------------------------

void World::InvokeRepeating(Component& owner, std::function<void()> fn, float delay, float period) {
    m_timers.push_back({Ref<Component>(owner), std::move(fn), m_time.Now + double(delay), period});
}

void World::CancelInvoke(Component& owner) {
    for (Timer& t : m_timers)
        if (t.owner.Get() == &owner) t.owner.Reset();
}

// ---- the frame
// ------------------------------------------------------------------------------------

void World::Step(float realDeltaTime) {
    MakeCurrent();
    ls::Time& time = m_time;
    time.UnscaledDeltaTime = std::clamp(realDeltaTime, 0.0f, time.MaximumDeltaTime);
    time.DeltaTime = time.UnscaledDeltaTime * time.TimeScale;
    time.Now += time.DeltaTime;
    time.UnscaledNow += time.UnscaledDeltaTime;
    ++time.FrameCount;

    for (auto& s : m_systems)
        s->OnInput(*this);

    RunFixedSteps();

    size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (!c || c->m_started || !c->IsActiveAndEnabled()) continue;
        c->m_started = true;
        Guarded(c, "Start", [&] { c->Start(); });
    }

    n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && c->m_started && c->IsActiveAndEnabled())
            Guarded(c, "Update", [&] { c->Update(); });
    }

    for (auto& s : m_systems)
        s->OnAdvance(*this, time.DeltaTime, time.UnscaledDeltaTime);
    size_t timerCount = m_timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        // Index, not reference: a callback may add timers and grow the vector.
        // The tolerance of the fixed steps: float frame times (0.02f is a hair under 1/50 s)
        // must not push a call one frame late.
        while (m_timers[i].owner && time.Now + 1e-6 >= m_timers[i].next) {
            Component* owner = m_timers[i].owner.Get();
            m_timers[i].next += m_timers[i].period > 0 ? m_timers[i].period : 1e30;
            if (owner->GetGameObject().ActiveInHierarchy()) {
                auto fn = m_timers[i].fn; // the callback may cancel, which clears the owner only
                Guarded(owner, "InvokeRepeating", fn);
            }
            if (m_timers[i].period <= 0) m_timers[i].owner.Reset();
        }
    }
    std::erase_if(m_timers, [](const Timer& t) { return !t.owner; });

    n = m_components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_components[i];
        if (c && c->m_started && c->IsActiveAndEnabled())
            Guarded(c, "LateUpdate", [&] { c->LateUpdate(); });
    }

    for (auto& s : m_systems)
        s->OnRender(*this);

    RunEndOfFrame();
}

void World::RunFixedSteps() {
    ls::Time& time = m_time;
    if (time.TimeScale <= 0) return;
    m_fixedAccumulator += time.DeltaTime;
    const float frameDelta = time.DeltaTime;
    // A small tolerance so 0.02 accumulated from float frame times still makes whole steps.
    while (m_fixedAccumulator >= double(time.FixedDeltaTime) - 1e-6) {
        m_fixedAccumulator -= time.FixedDeltaTime;
        time.InFixedStep = true;
        time.DeltaTime = time.FixedDeltaTime;
        time.FixedNow += time.FixedDeltaTime;
        size_t n = m_components.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = m_components[i];
            if (c && c->m_started && c->IsActiveAndEnabled())
                Guarded(c, "FixedUpdate", [&] { c->FixedUpdate(); });
        }
        for (auto& s : m_systems)
            s->OnPhysicsStep(*this, time.FixedDeltaTime);
        time.InFixedStep = false;
        time.DeltaTime = frameDelta;
    }
}

void World::RunEndOfFrame() {
    for (size_t i = 0; i < m_pendingDestroy.size(); ++i) {
        Object* o = Object::FromHandle(m_pendingDestroy[i]);
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o))
            DestroyNow(*go);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(*c);
    }
    m_pendingDestroy.clear();
    Compact();
    for (auto& s : m_systems)
        s->OnEndOfFrame(*this);
}

void World::Compact() {
    if (!m_componentsHaveHoles) return;
    size_t out = 0;
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (!c) continue;
        c->m_worldIndex = uint32_t(out);
        m_components[out++] = c;
    }
    m_components.resize(out);
    m_componentsHaveHoles = false;
}

} // namespace ls
