/*
 * Runs a World's tweens from one dense array, m_hot, which holds what each step needs, while start
 * values, accessors and callbacks sit in tables indexed by a slot that stays fixed for the tween's
 * life. Handles reach an entry through slot and generation. Advance walks the array once: a tight
 * loop takes the plain float tweens, the full step takes the others, and LegBoundary deals with
 * starts and leg ends. Ending a tween only marks its entry dead, so indices stay good until
 * Compact closes the gaps. Game code may run inside a getter, setter or completion and grow any
 * table.
 */
#include "platform/tween/tween_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/scene/game_object.hpp"
#include "platform/scene/transform.hpp"

namespace ls {

namespace {

// The curves the per-frame loop meets most, without a call; the rest go through Evaluate.
inline float EaseFast(Ease ease, float t) {
    // These branches have none of Evaluate's clamping, so the caller must pass a fraction within 0
    // and 1.
    switch (ease) {
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    default:
        return Evaluate(ease, t);
    }
}

// `from` is an angle as read back, in [0, 360).
float ShortestTurn(float from, float to) {
    // With both angles in [0, 360) the difference is less than a full turn either way, so one
    // correction is enough: 350 to 10 gives -340, then 20.
    float turn = Repeat360(to) - from;
    if (turn > 180.0f)
        turn -= 360.0f;
    else if (turn < -180.0f)
        turn += 360.0f;
    return turn;
}

// The cast is unchecked. It holds because the kinds that reach it are created only by methods that
// take a Transform&, so a new kind using it must do the same.
Transform& AsTransform(Object* target) {
    return *static_cast<Transform*>(target);
}

} // namespace

// ---- handles ------------------------------------------------------------------------------------

bool TweenHandle::IsActive() const {
    return m_system && m_system->Find(m_slot, m_generation);
}

void TweenHandle::Kill(bool complete) const {
    if (!m_system) return;
    if (TweenSystem::Hot* h = m_system->Find(m_slot, m_generation)) {
        TweenSystem::PassScope pass(*m_system);
        // Passes an index, not the pointer, because a completion run by KillAt may start tweens
        // and move the array.
        m_system->KillAt(size_t(h - m_system->m_hot.data()), complete);
    }
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (m_system)
        if (TweenSystem::Hot* h = m_system->Find(m_slot, m_generation)) h->Easing = ease;
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    if (m_system && m_system->Find(m_slot, m_generation)) {
        auto& r = m_system->m_records[m_slot];
        // Any negative count means endless and is stored as -1; 0 is raised to 1, so a tween has
        // at least one leg.
        r.Loops = count < 0 ? -1 : std::max(count, 1);
        r.Type = type;
    }
    return *this;
}

// The delay is kept as negative elapsed time, so it needs no field of its own. It is ignored once
// the tween has started, where it would rewind a running leg; set again while still waiting, it
// replaces the time already waited.
TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (m_system)
        if (TweenSystem::Hot* h = m_system->Find(m_slot, m_generation))
            if (h->Flags & TweenSystem::NeedsStart) h->Elapsed = seconds > 0 ? -seconds : 0.0f;
    return *this;
}

TweenHandle TweenHandle::SetUnscaled(bool unscaled) const {
    if (m_system)
        if (TweenSystem::Hot* h = m_system->Find(m_slot, m_generation)) {
            if (unscaled)
                h->Flags |= TweenSystem::Unscaled;
            else
                h->Flags &= uint16_t(~TweenSystem::Unscaled);
        }
    return *this;
}

TweenHandle TweenHandle::SetSnapping(bool snapping) const {
    if (m_system)
        if (TweenSystem::Hot* h = m_system->Find(m_slot, m_generation)) {
            if (snapping)
                h->Flags |= TweenSystem::Snap;
            else
                h->Flags &= uint16_t(~TweenSystem::Snap);
        }
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    // Replaces any earlier callback. A delayed call keeps its own callback in this same table, so
    // setting a completion on its handle replaces the call itself.
    if (m_system && m_system->Find(m_slot, m_generation))
        m_system->m_onComplete[m_slot] = std::move(callback);
    return *this;
}

// ---- creation -----------------------------------------------------------------------------------

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

// One new tween can add a row to each of these tables, so all get the same capacity, as does the
// list that takes the slots back.
void TweenSystem::Reserve(size_t count) {
    m_hot.reserve(count);
    m_records.reserve(count);
    m_floats.reserve(count);
    m_vecs.reserve(count);
    m_accessors.reserve(count);
    m_onComplete.reserve(count);
    m_freeSlots.reserve(count);
}

TweenHandle TweenSystem::Create(Kind kind, Object* target, float duration, glm::vec3 end) {
    uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = uint32_t(m_records.size());
        m_records.emplace_back();
        m_floats.emplace_back();
        m_vecs.emplace_back();
        m_accessors.emplace_back();
        m_onComplete.emplace_back();
        // Compaction returns slots here during a step, which must not allocate.
        if (m_freeSlots.capacity() < m_records.capacity())
            m_freeSlots.reserve(m_records.capacity());
    }
    // A reused slot keeps its Generation, which MarkDead has already raised; resetting it here
    // would let old handles reach the new tween. Dense and the entry's Slot point at each other
    // and must change together.
    Record& r = m_records[slot];
    r.Dense = uint32_t(m_hot.size());
    r.Loops = 1;
    r.LoopsDone = 0;
    r.Type = LoopType::Restart;
    r.End = end;
    if (!(duration > 0)) duration = 0; // negative and NaN too
    uint16_t flags = NeedsStart;
    if (!target) flags |= NoTarget;
    // A zero duration gets a zero inverse instead of a division by zero. Such a tween always goes
    // to LegBoundary, which handles it without using the inverse.
    m_hot.push_back(Hot{target ? target->Handle() : ObjectHandle{}, 0.0f, duration,
                        duration > 0 ? 1.0f / duration : 0.0f, slot, kind, Ease::OutQuad, flags});
    return TweenHandle(this, slot, r.Generation);
}

TweenHandle TweenSystem::LocalScale(Transform& target, glm::vec3 end, float duration) {
    return Create(Kind::LocalScale, &target, duration, end);
}
TweenHandle TweenSystem::Move(Transform& target, glm::vec3 worldEnd, float duration) {
    return Create(Kind::Position, &target, duration, worldEnd);
}
TweenHandle TweenSystem::LocalMove(Transform& target, glm::vec3 end, float duration) {
    return Create(Kind::LocalPosition, &target, duration, end);
}
TweenHandle TweenSystem::LocalMoveX(Transform& target, float endX, float duration) {
    // Kinds that drive a single number keep their end in x; the other two components are not read.
    return Create(Kind::LocalX, &target, duration, glm::vec3(endX, 0, 0));
}
TweenHandle TweenSystem::Rotate(Transform& target, glm::vec3 worldEulerEnd, float duration) {
    return Create(Kind::Rotation, &target, duration, worldEulerEnd);
}
TweenHandle TweenSystem::LocalRotate(Transform& target, glm::vec3 eulerEnd, float duration) {
    return Create(Kind::LocalRotation, &target, duration, eulerEnd);
}

TweenHandle TweenSystem::Float(Object& owner, float* value, float end, float duration) {
    TweenHandle h = Create(Kind::FloatPtr, &owner, duration, glm::vec3(end, 0, 0));
    m_floats[h.m_slot].Value = value;
    return h;
}

TweenHandle TweenSystem::Float(Object& owner, std::function<float()> get,
                               std::function<void(float)> set, float end, float duration) {
    TweenHandle h = Create(Kind::FloatFn, &owner, duration, glm::vec3(end, 0, 0));
    m_accessors[h.m_slot].GetFloat = std::move(get);
    m_accessors[h.m_slot].SetFloat = std::move(set);
    return h;
}

TweenHandle TweenSystem::Opacity(Object& target, std::function<float()> get,
                                 std::function<void(float)> set, float endAlpha, float duration) {
    return Float(target, std::move(get), std::move(set), endAlpha, duration);
}

TweenHandle TweenSystem::Alpha(Object& target, std::function<Color()> get,
                               std::function<void(Color)> set, float endAlpha, float duration) {
    TweenHandle h = Create(Kind::ColorAlpha, &target, duration, glm::vec3(endAlpha, 0, 0));
    m_accessors[h.m_slot].GetColor = std::move(get);
    m_accessors[h.m_slot].SetColor = std::move(set);
    return h;
}

TweenHandle TweenSystem::DelayedCall(float seconds, std::function<void()> callback, bool unscaled) {
    // A delay is a tween without a value: its duration is the wait and its callback sits in the
    // completion table, so Finish fires it like any completion. The null target sets NoTarget,
    // which skips the liveness check.
    TweenHandle h = Create(Kind::Delay, nullptr, seconds, glm::vec3(0.0f));
    m_onComplete[h.m_slot] = std::move(callback);
    return h.SetUnscaled(unscaled);
}

TweenHandle TweenSystem::DelayedCall(Object& owner, float seconds, std::function<void()> callback,
                                     bool unscaled) {
    TweenHandle h = Create(Kind::Delay, &owner, seconds, glm::vec3(0.0f));
    m_onComplete[h.m_slot] = std::move(callback);
    return h.SetUnscaled(unscaled);
}

TweenSystem::Hot* TweenSystem::Find(uint32_t slot, uint32_t generation) {
    // A matching generation also means the entry is not dead, since MarkDead raises the generation
    // at once. The returned pointer is good only until m_hot grows or is compacted.
    if (slot >= m_records.size() || m_records[slot].Generation != generation) return nullptr;
    return &m_hot[m_records[slot].Dense];
}

// ---- the step -----------------------------------------------------------------------------------

void TweenSystem::OnAdvance(World& world, float deltaTime, float unscaledDeltaTime) {
    Advance(deltaTime, unscaledDeltaTime);
}

// Most of the table: started OutQuad float tweens on a live target, going forward, mid-leg. A
// loop of its own, kept out of line so the compiler keeps it in registers, testing kind, curve
// and flags as one word and looking a target up only when it differs from the last one. Returns
// the first tween from `i` that needs the full step.
size_t TweenSystem::RunPlainFloats(Hot* hot, FloatValue* floats, size_t i, size_t count,
                                   const detail::ObjectSlot* objects, size_t objectCount,
                                   ObjectHandle& checked, Object*& checkedTarget, float deltaTime,
                                   float unscaledDeltaTime) {
    static_assert(offsetof(Hot, Easing) == offsetof(Hot, TweenKind) + 1 &&
                  offsetof(Hot, Flags) == offsetof(Hot, TweenKind) + 2);
    // The word has the kind in its lowest byte, the curve in the next and the flags in the upper
    // half, as a little-endian load gives it. Only Unscaled is masked out, so any other flag, such
    // as NeedsStart, Reversed, Snap or Dead, sends the tween to the full step.
    constexpr uint32_t Plain = uint32_t(Kind::FloatPtr) | uint32_t(Ease::OutQuad) << 8;
    constexpr uint32_t Mask = ~(uint32_t(Unscaled) << 16);
    uint64_t last; // the checked handle as one word
    std::memcpy(&last, &checked, sizeof last);
    for (; i < count; ++i) {
        Hot& h = hot[i];
        uint32_t signature;
        uint64_t handle;
        std::memcpy(&signature, &h.TweenKind, sizeof signature);
        std::memcpy(&handle, &h.Target, sizeof handle);
        if ((signature & Mask) != Plain) return i;
        if (handle != last) {
            const ObjectHandle t = h.Target;
            // A target is alive while its object slot still carries the handle's generation. On a
            // mismatch the full step repeats this test and marks the tween dead.
            if (t.index >= objectCount || objects[t.index].generation != t.generation) return i;
            checked = t;
            checkedTarget = objects[t.index].object;
            last = handle;
        }
        const float elapsed = h.Elapsed + ((h.Flags & Unscaled) ? unscaledDeltaTime : deltaTime);
        // Returns before Elapsed is stored, because the full step adds the delta itself; storing
        // it first would count this frame twice.
        if (!(elapsed < h.Duration)) return i; // a leg ends
        h.Elapsed = elapsed;
        const float t = elapsed * h.InvDuration;
        FloatValue& v = floats[h.Slot];
        *v.Value = v.Start + v.Change * (t * (2.0f - t));
    }
    return count;
}

void TweenSystem::Advance(float deltaTime, float unscaledDeltaTime) {
    PassScope pass(*this);
    // Tweens added by callbacks during this pass wait for the next one. The loop keeps raw
    // pointers into the tables and the object slots for speed; every slow path (leg ends,
    // setters, callbacks) may grow them, so they are fetched again after one.
    const size_t count = m_hot.size();
    Hot* hot = m_hot.data();
    FloatValue* floats = m_floats.data();
    const VecValue* vecs = m_vecs.data();
    const detail::ObjectSlot* objects = detail::ObjectSlots().data();
    size_t objectCount = detail::ObjectSlots().size();
    // Neighbouring tweens often share a target (a HUD panel's scale and position): its liveness
    // is looked up once.
    ObjectHandle checked{};
    Object* checkedTarget = nullptr;
    auto refetch = [&] {
        hot = m_hot.data();
        floats = m_floats.data();
        vecs = m_vecs.data();
        objects = detail::ObjectSlots().data();
        objectCount = detail::ObjectSlots().size();
        // Forces a new liveness lookup for the next tween, since the code that just ran may have
        // destroyed the target.
        checked = {};
    };
    for (size_t i = 0; i < count; ++i) {
        // Stops at the first tween it cannot handle, which the rest of the body then steps. The
        // last checked target is passed by reference, so neither side repeats the other's lookup.
        i = RunPlainFloats(hot, floats, i, count, objects, objectCount, checked, checkedTarget,
                           deltaTime, unscaledDeltaTime);
        if (i == count) break;
        Hot& h = hot[i];
        const uint16_t flags = h.Flags;
        if (flags & Dead) continue;
        Object* target = nullptr;
        if (!(flags & NoTarget)) {
            const ObjectHandle t = h.Target;
            if (t != checked) {
                if (t.index >= objectCount || objects[t.index].generation != t.generation) {
                    MarkDead(i); // the target died: end silently
                    continue;
                }
                checked = t;
                checkedTarget = objects[t.index].object;
            }
            target = checkedTarget;
        }
        const float elapsed = h.Elapsed + ((flags & Unscaled) ? unscaledDeltaTime : deltaTime);
        h.Elapsed = elapsed;
        // Time past the delay is not lost: a delay of 0.1 with steps of 0.06 goes to -0.04, then
        // 0.02, and the first leg starts 0.02 in.
        if (elapsed < 0) continue; // start delay
        if ((flags & NeedsStart) || elapsed >= h.Duration) {
            // Writes this step's value itself, so nothing is left to do for this tween afterwards.
            LegBoundary(i, target);
            refetch();
            continue;
        }
        float p = elapsed * h.InvDuration;
        // Mirrored before easing, so a reversed leg retraces the same curve: a quarter of the way
        // in, it shows the value for 0.75.
        if (flags & Reversed) p = 1.0f - p;
        const float eased = EaseFast(h.Easing, p);
        // The common kinds are written here directly: none of them runs game code.
        const Kind kind = (flags & Snap) ? Kind::Delay : h.TweenKind; // snapping: the slow path
        // A snapping tween matches none of the direct branches and falls through to Apply, which
        // takes the true kind from the entry and rounds the value.
        if (kind == Kind::FloatPtr) {
            FloatValue& v = floats[h.Slot];
            *v.Value = v.Start + v.Change * eased;
        } else if (kind == Kind::LocalPosition || kind == Kind::Position ||
                   kind == Kind::LocalScale) {
            const VecValue& v = vecs[h.Slot];
            const glm::vec3 value = v.Start + v.Change * eased;
            Transform& t = AsTransform(target);
            if (kind == Kind::LocalPosition)
                t.SetLocalPosition(value);
            else if (kind == Kind::Position)
                t.SetPosition(value);
            else
                t.SetLocalScale(value);
        } else {
            Apply(i, target, eased);
            refetch();
        }
    }
}

void TweenSystem::LegBoundary(size_t i, Object* target) {
    if (m_hot[i].Flags & NeedsStart) {
        // Cleared before the getter runs, so that a getter which completes its own tween does not
        // start it a second time through KillAt.
        m_hot[i].Flags &= uint16_t(~NeedsStart);
        if (!ReadStart(i, target)) {
            if (!(m_hot[i].Flags & Dead)) MarkDead(i);
            return;
        }
        if (m_hot[i].Flags & Dead) return; // a getter killed it
    }
    // References are taken only now, because a getter run by ReadStart may have started tweens and
    // moved both tables.
    Hot& h = m_hot[i];
    Record& r = m_records[h.Slot];
    if (h.TweenKind == Kind::Delay) {
        // The first step of a delay comes through here too, usually before its time is up, and
        // then it simply goes on waiting.
        if (h.Elapsed >= h.Duration) Finish(i, target);
        return;
    }
    if (h.Duration <= 0) {
        // Zero-length legs: a finite tween is done at once, an endless one takes a leg a step.
        if (r.Loops >= 0) {
            Finish(i, target);
        } else {
            WriteEnd(i, target);
            if (!(m_hot[i].Flags & Dead)) NextLeg(i);
        }
        return;
    }
    // One long step may cross several legs. With a duration of 1 and 2.5 elapsed, an endless Yoyo
    // takes two turns here and ends up 0.5 into a forward leg. The + 1 counts the leg now ending,
    // so a tween of 3 loops finishes when LoopsDone is 2. NextLeg runs no game code, so h and r
    // stay valid throughout.
    while (h.Elapsed >= h.Duration) {
        if (r.Loops >= 0 && r.LoopsDone + 1 >= r.Loops) {
            Finish(i, target);
            return;
        }
        h.Elapsed -= h.Duration;
        NextLeg(i);
    }
    float p = h.Elapsed * h.InvDuration;
    if (h.Flags & Reversed) p = 1.0f - p;
    Apply(i, target, Evaluate(h.Easing, p));
}

void TweenSystem::NextLeg(size_t i) {
    Hot& h = m_hot[i];
    Record& r = m_records[h.Slot];
    ++r.LoopsDone;
    if (r.Type == LoopType::Yoyo) {
        h.Flags ^= Reversed;
    } else if (r.Type == LoopType::Incremental) {
        // The next leg starts where this one ended: 0 to 10 is followed by 10 to 20. Both tables
        // are shifted without asking the kind, as only the one belonging to the kind is read.
        // Restart needs no change here, since Start and Change still describe the same leg.
        m_floats[h.Slot].Start += m_floats[h.Slot].Change;
        m_vecs[h.Slot].Start += m_vecs[h.Slot].Change;
    }
}

void TweenSystem::Finish(size_t i, Object* target) {
    WriteEnd(i, target);
    if (m_hot[i].Flags & Dead) return; // the write failed or killed it: no completion
    const Kind kind = m_hot[i].TweenKind;
    const uint32_t slot = m_hot[i].Slot;
    // Dead before the callback runs, so inside it the handle is already inactive and a Kill on the
    // same target passes this tween by instead of finishing it again.
    MarkDead(i);
    // Moved out: the callback may start tweens and grow the table it lives in.
    std::function<void()> callback = std::move(m_onComplete[slot]);
    // A moved-from function is left in an unspecified state, so it is cleared explicitly.
    m_onComplete[slot] = nullptr;
    if (callback) Guarded(target, kind == Kind::Delay ? "DelayedCall" : "OnComplete", callback);
}

// Cuts off all handles at once by raising the generation, but leaves the entry in place for a pass
// that is still walking the array. Callers must check Dead first: a second call would count the
// entry twice in m_deadCount. When the generation wraps, 0 is skipped.
void TweenSystem::MarkDead(size_t i) {
    Hot& h = m_hot[i];
    h.Flags |= Dead;
    uint32_t& generation = m_records[h.Slot].Generation;
    if (++generation == 0) generation = 1;
    ++m_deadCount;
}

// ---- reading and writing values -----------------------------------------------------------------

bool TweenSystem::IsVec(Kind kind) {
    // A range test, so it depends on the order of the enumerators: a kind with a vector value has
    // to be declared between these two, and no other kind may be.
    return kind >= Kind::LocalScale && kind <= Kind::LocalRotation;
}

// Turns the end value into a change relative to the value found now. Returns false only when a
// getter failed, and the caller then ends the tween without a completion.
bool TweenSystem::ReadStart(size_t i, Object* target) {
    const Kind kind = m_hot[i].TweenKind;
    const uint32_t slot = m_hot[i].Slot;
    // Copied before the switch, since a getter may start tweens and move the records.
    const glm::vec3 end = m_records[slot].End;
    float start = 0;
    glm::vec3 startVec(0.0f);
    switch (kind) {
    case Kind::FloatPtr:
        start = *m_floats[slot].Value;
        break;
    case Kind::FloatFn: {
        auto get = std::move(m_accessors[slot].GetFloat);
        bool ok = Guarded(target, "tween getter", [&] { start = get(); });
        m_accessors[slot].GetFloat = std::move(get);
        if (!ok) return false;
        break;
    }
    case Kind::ColorAlpha: {
        auto get = std::move(m_accessors[slot].GetColor);
        bool ok = Guarded(target, "tween getter", [&] { start = get().a; });
        m_accessors[slot].GetColor = std::move(get);
        if (!ok) return false;
        break;
    }
    case Kind::LocalX:
        start = AsTransform(target).GetLocalPosition().x;
        break;
    case Kind::LocalScale:
        startVec = AsTransform(target).GetLocalScale();
        break;
    case Kind::Position:
        startVec = AsTransform(target).GetPosition();
        break;
    case Kind::LocalPosition:
        startVec = AsTransform(target).GetLocalPosition();
        break;
    case Kind::Rotation:
        startVec = AsTransform(target).GetEulerAngles();
        break;
    case Kind::LocalRotation:
        startVec = AsTransform(target).GetLocalEulerAngles();
        break;
    case Kind::Delay:
        return true;
    }
    if (kind == Kind::Rotation || kind == Kind::LocalRotation) {
        m_vecs[slot].Start = startVec;
        // Each axis is handled alone, and the sum may leave [0, 360): from 350 to 10 the written
        // angle runs up to 370 and does not swing back through 180.
        for (int a = 0; a < 3; ++a)
            m_vecs[slot].Change[a] = ShortestTurn(startVec[a], end[a]);
    } else if (IsVec(kind)) {
        m_vecs[slot].Start = startVec;
        m_vecs[slot].Change = end - startVec;
    } else {
        m_floats[slot].Start = start;
        m_floats[slot].Change = end.x - start;
    }
    return true;
}

// The fraction is not clamped: Back and Elastic pass 1, or drop below 0, and the value overshoots
// with them.
bool TweenSystem::Apply(size_t i, Object* target, float eased) {
    const Kind kind = m_hot[i].TweenKind;
    const uint32_t slot = m_hot[i].Slot;
    if (kind == Kind::Delay) return true;
    if (IsVec(kind)) return WriteVec(i, target, m_vecs[slot].Start + m_vecs[slot].Change * eased);
    return WriteFloat(i, target, m_floats[slot].Start + m_floats[slot].Change * eased);
}

// The value at the end of the current leg, exact where the tween was given it: start + change
// can miss the end by a rounding step.
bool TweenSystem::WriteEnd(size_t i, Object* target) {
    const Hot& h = m_hot[i];
    const Record& r = m_records[h.Slot];
    const Kind kind = h.TweenKind;
    if (kind == Kind::Delay) return true;
    // A reversed leg ends where the tween began, so a Yoyo of 2 loops finishes on its start value.
    if (h.Flags & Reversed) return Apply(i, target, 0.0f);
    // End does not fit here: Incremental legs move on each time, and a rotation's given end can be
    // a whole turn away from the angle reached the short way. Start plus Change is the right value
    // for both.
    if (r.Type == LoopType::Incremental || kind == Kind::Rotation || kind == Kind::LocalRotation)
        return Apply(i, target, 1.0f);
    if (IsVec(kind)) return WriteVec(i, target, r.End);
    return WriteFloat(i, target, r.End.x);
}

bool TweenSystem::WriteFloat(size_t i, Object* target, float v) {
    const uint32_t slot = m_hot[i].Slot;
    // Rounds only what is written. Start and Change keep their fractions, so rounding does not
    // build up over the steps.
    if (m_hot[i].Flags & Snap) v = std::round(v);
    switch (m_hot[i].TweenKind) {
    case Kind::FloatPtr:
        *m_floats[slot].Value = v;
        return true;
    case Kind::FloatFn: {
        // Moved out and back: the setter may start tweens and grow the table it lives in.
        auto set = std::move(m_accessors[slot].SetFloat);
        bool ok = Guarded(target, "tween setter", [&] { set(v); });
        m_accessors[slot].SetFloat = std::move(set);
        // Looked up by index again, as the setter may have moved the array. The Dead test covers a
        // setter that killed its own tween before it threw.
        if (!ok && !(m_hot[i].Flags & Dead)) MarkDead(i); // log once, not every frame
        return ok;
    }
    case Kind::ColorAlpha: {
        auto get = std::move(m_accessors[slot].GetColor);
        auto set = std::move(m_accessors[slot].SetColor);
        bool ok = Guarded(target, "tween setter", [&] { set(get().WithAlpha(v)); });
        // Both accessors go back even after a failure; Compact releases them once the tween is
        // dropped.
        m_accessors[slot].GetColor = std::move(get);
        m_accessors[slot].SetColor = std::move(set);
        if (!ok && !(m_hot[i].Flags & Dead)) MarkDead(i);
        return ok;
    }
    case Kind::LocalX: {
        Transform& t = AsTransform(target);
        // y and z are read afresh on each write, so other code or another tween can move them at
        // the same time.
        glm::vec3 p = t.GetLocalPosition();
        p.x = v;
        t.SetLocalPosition(p);
        return true;
    }
    default:
        return true;
    }
}

// No accessor is involved, so this always returns true; the result is there so that Apply and
// WriteEnd can treat both writers alike.
bool TweenSystem::WriteVec(size_t i, Object* target, glm::vec3 v) {
    if (m_hot[i].Flags & Snap) v = glm::round(v);
    Transform& t = AsTransform(target);
    switch (m_hot[i].TweenKind) {
    case Kind::LocalScale:
        t.SetLocalScale(v);
        break;
    case Kind::Position:
        t.SetPosition(v);
        break;
    case Kind::LocalPosition:
        t.SetLocalPosition(v);
        break;
    case Kind::Rotation:
        t.SetEulerAngles(v);
        break;
    case Kind::LocalRotation:
        t.SetLocalEulerAngles(v);
        break;
    default:
        break;
    }
    return true;
}

// ---- ending -------------------------------------------------------------------------------------

void TweenSystem::KillAt(size_t i, bool complete) {
    if (m_hot[i].Flags & Dead) return;
    Object* target = nullptr;
    if (!(m_hot[i].Flags & NoTarget)) {
        target = Object::FromHandle(m_hot[i].Target);
        if (!target) complete = false; // a dead target always ends silently
    }
    if (!complete) {
        MarkDead(i);
        return;
    }
    // A tween completed before its first step has no Start or Change yet, and the end of a
    // rotation or an Incremental tween is computed from them.
    if (m_hot[i].Flags & NeedsStart) {
        m_hot[i].Flags &= uint16_t(~NeedsStart);
        if (!ReadStart(i, target)) {
            if (!(m_hot[i].Flags & Dead)) MarkDead(i);
            return;
        }
        if (m_hot[i].Flags & Dead) return;
    }
    Hot& h = m_hot[i];
    Record& r = m_records[h.Slot];
    if (r.Loops < 0) {
        // Endless: jump to the end of the leg it is in; it never completes.
        WriteEnd(i, target);
        if (!(m_hot[i].Flags & Dead)) MarkDead(i);
        return;
    }
    // Counts the legs after the current one, whose effect is added in one go instead of stepping
    // through them. Incremental from 0 to 10 with 3 loops, killed in its first leg, has 2 left:
    // Start moves to 20 and the final value is 30. A Yoyo of 4 loops in its first leg has 3 left,
    // an odd number, so the direction flips and it ends on its start value.
    const int legsLeft = r.Loops - r.LoopsDone - 1;
    if (legsLeft > 0) {
        if (r.Type == LoopType::Incremental) {
            m_floats[h.Slot].Start += m_floats[h.Slot].Change * float(legsLeft);
            m_vecs[h.Slot].Start += m_vecs[h.Slot].Change * float(legsLeft);
        } else if (r.Type == LoopType::Yoyo && (legsLeft & 1)) {
            h.Flags ^= Reversed;
        }
        r.LoopsDone += legsLeft;
    }
    Finish(i, target);
}

int TweenSystem::Kill(Object& target, bool complete) {
    const ObjectHandle handle = target.Handle();
    // Given an object, its transform's tweens end too: "kill the tweens of this thing".
    ObjectHandle transform{};
    if (auto* object = dynamic_cast<GameObject*>(&target))
        transform = object->GetTransform().Handle();
    PassScope pass(*this);
    const size_t count = m_hot.size(); // not what completions start meanwhile
    int killed = 0;
    for (size_t i = 0; i < count; ++i) {
        // Tested on each turn, because a completion run earlier in this loop may have killed
        // tweens further on.
        if (m_hot[i].Flags & Dead) continue;
        // Generation 0 means that no transform handle was set. Without that test the empty handle
        // would equal the target of calls made without an owner, and killing some other object
        // would end them too.
        if (m_hot[i].Target != handle &&
            (transform.generation == 0 || m_hot[i].Target != transform))
            continue;
        KillAt(i, complete);
        ++killed;
    }
    return killed;
}

// Nothing jumps to its end value and no completion runs, so the array cannot grow during the loop.
void TweenSystem::KillAll() {
    PassScope pass(*this);
    for (size_t i = 0; i < m_hot.size(); ++i)
        if (!(m_hot[i].Flags & Dead)) MarkDead(i);
}

// Drops dead entries, keeping creation order, and frees their slots.
void TweenSystem::Compact() {
    // Live entries move down, so this must not run while someone still holds an index or pointer
    // into m_hot. From a live, a dead and a live entry, the third moves to position 1 and its
    // record's Dense follows, which keeps its handle working. kept never passes i, so no unread
    // entry is overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < m_hot.size(); ++i) {
        const Hot h = m_hot[i];
        if (h.Flags & Dead) {
            m_onComplete[h.Slot] = nullptr;
            m_accessors[h.Slot] = Accessors{};
            // A slot becomes free only here, when its dead entry goes. Were it reused earlier,
            // clearing the tables for the dead entry would wipe the new tween's callback and
            // accessors.
            m_freeSlots.push_back(h.Slot);
            continue;
        }
        m_records[h.Slot].Dense = uint32_t(kept);
        m_hot[kept++] = h;
    }
    m_hot.resize(kept);
    m_deadCount = 0;
}

} // namespace ls
