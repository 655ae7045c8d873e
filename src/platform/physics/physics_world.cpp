// The PhysicsWorld: Bullet's collision world used for its broad phase and its pair tests only.
//
// A step: apply queued body moves; re-place the colliders whose transform changed (the version
// tells) and only those; let the broad phase refresh its pairs; test the pairs that involve a
// moved collider for real shape overlap (shape_overlap.cpp; the rest keep last step's answer);
// compare the overlapping set with the previous step's; deliver exits, then enters.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/physics_body.hpp"

namespace ls {

using detail::BodyOf;
using detail::PhysicsBody;
using detail::ShapeKey;

namespace {

// Rays longer than this are cut; the broad phase does badly with endless ones.
constexpr float MaxRayLength = 1e6f;
// Box corners are rounded by the collision margin in the pair tests; keep it small.
constexpr float BoxMargin = 0.01f;

btVector3 ToBullet(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
float Finite(float v) {
    return std::isfinite(v) ? std::abs(v) : 0.0f;
}

// An object marked for destruction takes part in nothing after the mark, so a level replaced in
// the input phase cannot touch the new one in the physics step of the same frame.
bool Gone(const PhysicsBody& body) {
    return !body.Owner || !body.Owner->IsActiveAndEnabled() || body.Owning->IsMarkedForDestroy();
}

// What the pair cache keeps in each pair's spare field: the last overlap answer.
enum PairState : int { PairUnknown = 0, PairApart = 1, PairTouching = 2 };

// Only pairs with a trigger in them, between different objects, are worth keeping.
struct TriggerPairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsBody* a = BodyOf(p0);
        const PhysicsBody* b = BodyOf(p1);
        return (a->Trigger || b->Trigger) && a->Owning != b->Owning;
    }
};

struct PairRecord {
    PhysicsBody* A; // the lower serial
    PhysicsBody* B;
    uint64_t RegistrationA;
    uint64_t RegistrationB;
    uint64_t SerialA;
    uint64_t SerialB;
    // False once either collider was switched off or destroyed (its body left or was reused).
    bool Live() const {
        return A->Registration == RegistrationA && B->Registration == RegistrationB;
    }
};

bool Before(const PairRecord& x, const PairRecord& y) {
    return x.SerialA != y.SerialA ? x.SerialA < y.SerialA : x.SerialB < y.SerialB;
}

ShapeKey KeyOf(const Collider& c) {
    ShapeKey key;
    key.Center = c.Center;
    key.Trigger = c.IsTrigger ? 1 : 0;
    switch (c.Shape()) {
    case ColliderShape::Box:
        key.Size = static_cast<const BoxCollider&>(c).Size;
        break;
    case ColliderShape::Sphere:
        key.Size.x = static_cast<const SphereCollider&>(c).Radius;
        break;
    case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        key.Size = {capsule.Radius, capsule.Height, 0.0f};
        key.Axis = capsule.Direction >= 0 && capsule.Direction <= 2 ? capsule.Direction : 1;
        break;
    }
    }
    return key;
}

// Sizes the Bullet shape and the ray shape from the authored values and the lossy scale.
std::unique_ptr<btCollisionShape> MakeShape(ColliderShape kind, const ShapeKey& key,
                                            glm::vec3 scale, detail::WorldShape& out) {
    glm::vec3 s(Finite(scale.x), Finite(scale.y), Finite(scale.z));
    out = detail::WorldShape{};
    out.Kind = kind;
    switch (kind) {
    case ColliderShape::Box: {
        glm::vec3 half =
            glm::vec3(Finite(key.Size.x), Finite(key.Size.y), Finite(key.Size.z)) * s * 0.5f;
        out.HalfExtents = half;
        auto box = std::make_unique<btBoxShape>(ToBullet(half));
        box->setMargin(std::min(BoxMargin, std::min(half.x, std::min(half.y, half.z))));
        return box;
    }
    case ColliderShape::Sphere: {
        out.Radius = Finite(key.Size.x) * std::max(s.x, std::max(s.y, s.z));
        return std::make_unique<btSphereShape>(out.Radius);
    }
    case ColliderShape::Capsule: {
        int axis = key.Axis;
        float cross = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        out.Axis = axis;
        out.Radius = Finite(key.Size.x) * cross;
        out.HalfSegment = std::max(0.0f, Finite(key.Size.y) * s[axis] * 0.5f - out.Radius);
        float segment = 2 * out.HalfSegment;
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(out.Radius, segment);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(out.Radius, segment);
        return std::make_unique<btCapsuleShape>(out.Radius, segment);
    }
    }
    return nullptr;
}

// Pair overlap is decided by shape_overlap.cpp, so Bullet never makes contact manifolds or
// collision algorithms here: its pools for them stay small instead of megabytes per World.
btDefaultCollisionConstructionInfo CollisionInfo() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 16;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
    return info;
}

// Finds the nearest exact hit along a ray by walking the broad phase's trees nearest box first,
// skipping every box that starts beyond the best hit so far (Bullet's own ray walk visits every
// box along the whole length).
struct RayCollector {
    RayCollector(glm::vec3 origin, glm::vec3 direction, float length, uint32_t mask, bool triggers)
        : Origin(origin), Direction(direction), Length(length), Mask(mask),
          Triggers(triggers), From{origin.x, origin.y, origin.z}, Inverse{InverseOf(direction.x),
                                                                          InverseOf(direction.y),
                                                                          InverseOf(direction.z)} {}

    static float InverseOf(float d) { return d == 0 ? float(BT_LARGE_FLOAT) : 1 / d; }

    struct Item {
        const btDbvtNode* Node;
        float Enter;
    };

    float Limit() const { return Best ? Entry.Distance : Length; }

    // Where the ray enters a tree box, or infinity when it misses it within the limit. Most of
    // a cast is spent here: the axes are spelled out over plain floats (a glm vector indexed by
    // a variable is a switch per read).
    float Enter(const btDbvtVolume& box) const {
        const btScalar* lo = box.Mins().m_floats;
        const btScalar* hi = box.Maxs().m_floats;
        float t0 = 0, t1 = Limit();
        auto slab = [&](int i) {
            float a = (lo[i] - From[i]) * Inverse[i], b = (hi[i] - From[i]) * Inverse[i];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
        };
        slab(0);
        slab(1);
        slab(2);
        return t0 <= t1 ? t0 : std::numeric_limits<float>::infinity();
    }

    // `stack` is storage kept between casts: it only grows, and the walk indexes it itself so
    // that a push is a store, not a call.
    void Walk(const btDbvt& tree, std::vector<Item>& stack) {
        if (!tree.m_root) return;
        size_t top = 0;
        auto push = [&](const btDbvtNode* node, float enter) {
            if (top == stack.size()) stack.resize(stack.size() * 2 + 32);
            stack[top++] = {node, enter};
        };
        if (float t = Enter(tree.m_root->volume); t <= Limit()) push(tree.m_root, t);
        while (top > 0) {
            const Item item = stack[--top];
            if (item.Enter > Limit()) continue; // ties stay in: they go to the older collider
            if (item.Node->isleaf()) {
                Process(static_cast<const btBroadphaseProxy*>(item.Node->data));
                continue;
            }
            const btDbvtNode* a = item.Node->childs[0];
            const btDbvtNode* b = item.Node->childs[1];
            float ta = Enter(a->volume), tb = Enter(b->volume);
            if (ta > tb) {
                std::swap(a, b);
                std::swap(ta, tb);
            }
            if (tb <= Limit()) push(b, tb); // the farther one waits
            if (ta <= Limit()) push(a, ta);
        }
    }

    void Process(const btBroadphaseProxy* proxy) {
        const PhysicsBody* body = BodyOf(proxy);
        // The cheap tests first: most boxes a look-ahead ray meets are of layers it ignores.
        if (!(Mask & LayerBit(body->Owning->GetLayer())) || (body->Trigger && !Triggers)) return;
        if (Gone(*body)) return;
        detail::RayEntry entry;
        if (!detail::RayEnters(body->World, Origin, Direction, entry) || entry.Distance > Length)
            return;
        // Ties go to the older collider, so the answer does not hang on the tree's shape.
        if (!Best || entry.Distance < Entry.Distance ||
            (entry.Distance == Entry.Distance && body->Serial < Best->Serial)) {
            Best = body;
            Entry = entry;
        }
    }

    glm::vec3 Origin;
    glm::vec3 Direction;
    float Length;
    uint32_t Mask;
    bool Triggers;
    float From[3]; // the origin, and the direction's inverse (a large number for 0), by axis
    float Inverse[3];
    const PhysicsBody* Best = nullptr;
    detail::RayEntry Entry{};
};

} // namespace

struct PhysicsWorld::Impl {
    Impl()
        : Config(CollisionInfo()), Dispatcher(&Config),
          Collision(&Dispatcher, &Broadphase, &Config) {
        Broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&Filter);
        Collision.setForceUpdateAllAabbs(false);
        // A moved collider's tree box is stretched by half its size in the way it moves, so
        // runners and cars leave it every few steps instead of every step; the extra pairs it
        // lets through are settled by the exact test. Measured best of the tree's settings.
        Broadphase.m_prediction = 1;
    }

    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher;
    btDbvtBroadphase Broadphase;
    btCollisionWorld Collision;
    TriggerPairFilter Filter;

    std::vector<std::unique_ptr<PhysicsBody>> Bodies; // registered, any order
    // What a sync checks of every registered body, side by side in the order of Bodies: most
    // bodies have not moved, and reading this costs less than fetching each body's own record.
    struct Watch {
        const Collider* Owner;
        const Transform* Placement;
        uint32_t SyncedVersion; // the placement's version when it was last placed
        ShapeKey Key;           // the authored shape it was last built from
    };
    std::vector<Watch> Watched;
    std::vector<std::unique_ptr<PhysicsBody>> Pool; // left bodies, kept so old pairs can tell
    uint64_t Registrations = 0;
    uint32_t Pass = 1;

    std::vector<PairRecord> Previous; // overlapping after the last step, sorted
    std::vector<PairRecord> Current;
    std::vector<PairRecord> Enters;
    std::vector<PairRecord> Exits;
    std::vector<ObjectHandle> Listeners;
    std::vector<RayCollector::Item> RayStack; // reused: a ray cast allocates nothing
    std::vector<Ref<Rigidbody>> Moves;

    void Place(PhysicsBody& body) {
        const Transform& t = *body.Placement;
        const glm::mat4& m = t.LocalToWorld();
        glm::quat q = t.GetRotation();
        Watch& watch = Watched[body.DenseIndex];
        body.World.Position = glm::vec3(m * glm::vec4(watch.Key.Center, 1.0f));
        body.World.Basis = glm::mat3_cast(q);
        body.Object.setWorldTransform(
            btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(body.World.Position)));
        watch.SyncedVersion = t.Version();
        body.MovedPass = Pass;
    }

    void Build(PhysicsBody& body, const ShapeKey& key, glm::vec3 scale) {
        Watched[body.DenseIndex].Key = key;
        body.Scale = scale;
        body.Trigger = key.Trigger != 0;
        body.Shape = MakeShape(body.Owner->Shape(), key, scale, body.World);
        body.Object.setCollisionShape(body.Shape.get());
    }

    void Insert(PhysicsBody& body) {
        Collision.addCollisionObject(&body.Object, btBroadphaseProxy::DefaultFilter,
                                     btBroadphaseProxy::AllFilter);
    }

    // Re-places every body that moved and rebuilds every one whose shape was edited.
    void SyncAll() {
        for (size_t i = 0; i < Watched.size(); ++i) {
            const Watch& watch = Watched[i];
            const ShapeKey key = KeyOf(*watch.Owner);
            const bool edited = !(key == watch.Key);
            if (edited || watch.Placement->Version() != watch.SyncedVersion)
                Sync(*Bodies[i], key, edited);
        }
    }

    void Sync(PhysicsBody& body, const ShapeKey& key, bool edited) {
        glm::vec3 scale = body.Placement->GetLossyScale();
        if (edited || scale != body.Scale) {
            // Rare (authored edits, scale changes): a new shape, and a fresh broad-phase entry
            // so the pair filter sees a changed trigger flag.
            Collision.removeCollisionObject(&body.Object);
            Build(body, key, scale);
            Place(body);
            Insert(body);
            return;
        }
        Place(body);
        btVector3 lo, hi;
        body.Shape->getAabb(body.Object.getWorldTransform(), lo, hi);
        Broadphase.setAabb(body.Object.getBroadphaseHandle(), lo, hi, &Dispatcher);
    }

    void ApplyMoves() {
        for (auto& ref : Moves) {
            Rigidbody* rb = ref.Get();
            if (!rb) continue;
            rb->m_queued = false;
            if (rb->IsActiveAndEnabled()) {
                Transform& t = rb->GetTransform();
                if (rb->m_position) t.SetPosition(*rb->m_position);
                if (rb->m_rotation) t.SetRotation(*rb->m_rotation);
            }
            rb->m_position.reset();
            rb->m_rotation.reset();
        }
        Moves.clear();
    }

    void FindOverlaps() {
        Current.clear();
        btBroadphasePairArray& pairs =
            Broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& pair = pairs[i];
            auto* oa = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* ob = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            PhysicsBody* a = BodyOf(oa);
            PhysicsBody* b = BodyOf(ob);
            if (pair.m_internalTmpValue == PairUnknown || a->MovedPass == Pass ||
                b->MovedPass == Pass)
                pair.m_internalTmpValue = detail::ShapesOverlap(*a, *b) ? PairTouching : PairApart;
            if (pair.m_internalTmpValue != PairTouching || Gone(*a) || Gone(*b)) continue;
            if (a->Serial > b->Serial) std::swap(a, b);
            Current.push_back({a, b, a->Registration, b->Registration, a->Serial, b->Serial});
        }
        ++Pass;
        std::sort(Current.begin(), Current.end(), Before);
    }

    // Both lists sorted by serials; a switched-off pair, or one with an object marked for
    // destruction, leaves the old list without an exit.
    void Compare() {
        std::erase_if(Previous,
                      [](const PairRecord& r) { return !r.Live() || Gone(*r.A) || Gone(*r.B); });
        Enters.clear();
        Exits.clear();
        size_t i = 0, k = 0;
        while (i < Previous.size() || k < Current.size()) {
            if (k == Current.size() || (i < Previous.size() && Before(Previous[i], Current[k])))
                Exits.push_back(Previous[i++]);
            else if (i == Previous.size() || Before(Current[k], Previous[i]))
                Enters.push_back(Current[k++]);
            else
                ++i, ++k;
        }
        Previous.swap(Current);
    }

    void Deliver(const PairRecord& pair, bool enter) {
        DeliverTo(pair, *pair.A, *pair.B, enter);
        DeliverTo(pair, *pair.B, *pair.A, enter);
    }

    // Every enabled component of `self`'s object hears about `other`. Handlers may switch
    // things off or destroy them: the pair stops as soon as either collider is gone.
    void DeliverTo(const PairRecord& pair, const PhysicsBody& self, const PhysicsBody& other,
                   bool enter) {
        if (!pair.Live()) return;
        Listeners.clear();
        for (const auto& c : self.Owning->Components())
            Listeners.push_back(c->Handle());
        for (ObjectHandle h : Listeners) {
            if (!pair.Live() || Gone(self) || Gone(other)) return;
            auto* c = static_cast<Component*>(Object::FromHandle(h));
            if (!c || !c->IsActiveAndEnabled()) continue;
            Collider& otherCollider = *other.Owner;
            if (enter)
                Guarded(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(otherCollider); });
            else
                Guarded(c, "OnTriggerExit", [&] { c->OnTriggerExit(otherCollider); });
        }
    }
};

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Bullet's world must lose the objects before they are freed.
    for (auto& body : m_impl->Bodies) {
        m_impl->Collision.removeCollisionObject(&body->Object);
        body->Owner->m_body = nullptr;
    }
    m_impl->Bodies.clear();
    m_impl->Watched.clear();
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.m_body) return;
    Impl& w = *m_impl;
    std::unique_ptr<PhysicsBody> body;
    if (!w.Pool.empty()) {
        body = std::move(w.Pool.back());
        w.Pool.pop_back();
    } else {
        body = std::make_unique<PhysicsBody>();
        body->Object.setUserPointer(body.get());
        body->Object.setActivationState(DISABLE_DEACTIVATION);
    }
    body->System = this;
    body->Owner = &collider;
    body->Owning = &collider.GetGameObject();
    body->Placement = &collider.GetTransform();
    body->Serial = collider.Serial();
    body->Registration = ++w.Registrations;
    body->DenseIndex = uint32_t(w.Bodies.size());
    w.Watched.push_back({&collider, body->Placement, 0, ShapeKey{}});
    PhysicsBody& added = *body;
    collider.m_body = body.get();
    w.Bodies.push_back(std::move(body));
    w.Build(added, KeyOf(collider), added.Placement->GetLossyScale());
    w.Place(added);
    w.Insert(added);
}

void PhysicsWorld::Remove(Collider& collider) {
    PhysicsBody* body = collider.m_body;
    if (!body) return;
    Impl& w = *m_impl;
    w.Collision.removeCollisionObject(&body->Object);
    collider.m_body = nullptr;
    body->Owner = nullptr;
    body->Owning = nullptr;
    body->Placement = nullptr;
    body->Registration = 0;
    uint32_t index = body->DenseIndex;
    std::unique_ptr<PhysicsBody> owned = std::move(w.Bodies[index]);
    owned->Shape.reset();
    if (index + 1 < w.Bodies.size()) {
        w.Bodies[index] = std::move(w.Bodies.back());
        w.Bodies[index]->DenseIndex = index;
        w.Watched[index] = w.Watched.back();
    }
    w.Bodies.pop_back();
    w.Watched.pop_back();
    w.Pool.push_back(std::move(owned));
}

void PhysicsWorld::QueueMove(Rigidbody& body) {
    m_impl->Moves.emplace_back(body);
}

void PhysicsWorld::SyncTransforms() {
    m_impl->SyncAll();
}

int PhysicsWorld::ColliderCount() const {
    return int(m_impl->Bodies.size());
}

int PhysicsWorld::OverlapCount() const {
    return int(std::count_if(m_impl->Previous.begin(), m_impl->Previous.end(),
                             [](const PairRecord& r) { return r.Live(); }));
}

void PhysicsWorld::OnInput(World&) {
    SyncTransforms();
}

void PhysicsWorld::OnPhysicsStep(World&, float) {
    Impl& w = *m_impl;
    w.ApplyMoves();
    SyncTransforms();
    w.Broadphase.calculateOverlappingPairs(&w.Dispatcher);
    w.FindOverlaps();
    w.Compare();
    // Exits first: something that leaves one zone for the next hears it in that order.
    for (const PairRecord& pair : w.Exits)
        w.Deliver(pair, false);
    for (const PairRecord& pair : w.Enters)
        w.Deliver(pair, true);
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float length, uint32_t layerMask,
                           RaycastHit* hit, RayTriggers triggers) const {
    float norm2 = glm::dot(direction, direction);
    if (!(norm2 > 0) || !std::isfinite(norm2) || !(length > 0)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return false;
    glm::vec3 dir = direction / std::sqrt(norm2);
    length = std::min(length, MaxRayLength);
    RayCollector collector(origin, dir, length, layerMask, triggers == RayTriggers::Hit);
    // Both of the broad phase's trees: the moving colliders' and the still ones'.
    collector.Walk(m_impl->Broadphase.m_sets[0], m_impl->RayStack);
    collector.Walk(m_impl->Broadphase.m_sets[1], m_impl->RayStack);
    if (!collector.Best) return false;
    if (hit) {
        hit->Collider = collector.Best->Owner;
        hit->Distance = collector.Entry.Distance;
        hit->Point = origin + dir * collector.Entry.Distance;
        hit->Normal = collector.Entry.Normal;
    }
    return true;
}

} // namespace ls
