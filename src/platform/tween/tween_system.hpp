#pragma once
// TweenSystem: owns and runs every tween and delayed call of one World, in frame phase 5.
// Game code normally goes through the Tweens:: functions in tween.hpp, which use the current
// World's system; tests and tools may call the members directly.
//
// Storage: running tweens sit in one dense array in creation order (several tweens on one
// property therefore write in creation order); values and bookkeeping live in side tables indexed
// by the tween's slot, callbacks and getter/setter functions in further side tables, so a step of
// a plain float tween touches about 40 bytes and calls nothing.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/color.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/world.hpp"
#include "platform/tween/ease.hpp"

namespace ls {

class Transform;
class TweenSystem;

// How a tween with more than one loop goes on after a leg. One loop is one leg.
enum class LoopType : uint8_t {
    Restart,     // every leg goes from the start value to the end value
    Yoyo,        // legs alternate: there, then back (the back leg plays the curve in reverse)
    Incremental, // every leg adds (end - start) again
};

// A lightweight reference to a tween or delayed call: reads inactive once it has completed or
// been killed. Setters change the running tween and return the handle, so they chain:
//   Tweens::LocalScale(t, glm::vec3(1.2f), 0.09f).SetEase(Ease::OutBack).SetLoops(2,
//   LoopType::Yoyo);
// Every call on an inactive (or default-made) handle does nothing.
class TweenHandle {
public:
    TweenHandle() = default;

    // True from creation until completion or Kill, the start delay included.
    bool IsActive() const;
    // Ends the tween; with `complete` it first jumps to its final value and fires OnComplete.
    void Kill(bool complete = false) const;

    TweenHandle SetEase(Ease ease) const; // default OutQuad
    // `count` legs (-1: for ever; 0 counts as 1).
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Seconds before the first leg only; ignored once the tween has started.
    TweenHandle SetDelay(float seconds) const;
    // Runs on unscaled time: goes on while the time scale is 0 (HUD pops, settings knobs).
    TweenHandle SetUnscaled(bool unscaled = true) const;
    TweenHandle SetUpdate(bool unscaled) const { return SetUnscaled(unscaled); }
    // Rounds every written value to a whole number.
    TweenHandle SetSnapping(bool snapping = true) const;
    // Called (guarded) after the last leg; never for endless loops or silent ends. Replaces an
    // earlier callback; for a delayed call this is the call itself.
    TweenHandle OnComplete(std::function<void()> callback) const;

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, uint32_t slot, uint32_t generation)
        : m_system(system), m_slot(slot), m_generation(generation) {}

    TweenSystem* m_system = nullptr;
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

class TweenSystem final : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // ---- transforms (the tween's target is the Transform) -------------------------------------
    TweenHandle LocalScale(Transform& target, glm::vec3 end, float duration);
    TweenHandle Move(Transform& target, glm::vec3 worldEnd, float duration);
    TweenHandle LocalMove(Transform& target, glm::vec3 end, float duration);
    // Only the local x; y and z stay free for other tweens and code.
    TweenHandle LocalMoveX(Transform& target, float endX, float duration);
    // Euler targets in degrees, each axis along the shortest way from where the object stands
    // when the tween starts (a target above 360 is reduced first; a turn above 180 goes the
    // other way). Incremental loops repeat that turn.
    TweenHandle Rotate(Transform& target, glm::vec3 worldEulerEnd, float duration);
    TweenHandle LocalRotate(Transform& target, glm::vec3 eulerEnd, float duration);

    // ---- any float ------------------------------------------------------------------------------
    // `value` must live inside `owner` (or as long as it): the tween ends when the owner dies.
    TweenHandle Float(Object& owner, float* value, float end, float duration);
    // Through a getter and setter, which run only while `owner` lives.
    TweenHandle Float(Object& owner, std::function<float()> get, std::function<void(float)> set,
                      float end, float duration);

    // ---- opacity -----------------------------------------------------------------------------
    // Render and UI code (sprite, image) or the game pass their own accessors; this module knows
    // neither class. `target` is the sprite or image component: its death ends the tween.
    TweenHandle Opacity(Object& target, std::function<float()> get, std::function<void(float)> set,
                        float endAlpha, float duration);
    // The alpha of a colour property; r, g and b are read back each step and left as they are.
    TweenHandle Alpha(Object& target, std::function<Color()> get, std::function<void(Color)> set,
                      float endAlpha, float duration);

    // ---- delayed calls -----------------------------------------------------------------------
    // Calls `callback` (guarded) once after `seconds`. With an owner the call is dropped if the
    // owner dies first, Kill(owner) cancels it and errors name the owner.
    TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool unscaled = false);
    TweenHandle DelayedCall(Object& owner, float seconds, std::function<void()> callback,
                            bool unscaled = false);

    // ---- ending ------------------------------------------------------------------------------
    // Ends every tween and delayed call on `target` (given a GameObject, those on its Transform
    // too); with `complete` each first jumps to its final value and fires its completion.
    // Returns how many were ended.
    int Kill(Object& target, bool complete = false);
    // Ends everything silently.
    void KillAll();

    int ActiveCount() const { return int(m_hot.size()) - m_deadCount; }
    // Grows the storage up front so creating this many tweens allocates nothing.
    void Reserve(size_t count);

    void OnAdvance(World& world, float deltaTime, float unscaledDeltaTime) override;
    // Moves every tween on by the two times (what OnAdvance does).
    void Advance(float deltaTime, float unscaledDeltaTime);

private:
    friend class TweenHandle;

    enum class Kind : uint8_t {
        FloatPtr,
        FloatFn,
        ColorAlpha,
        LocalX,
        LocalScale,
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        Delay,
    };
    enum Flag : uint16_t {
        Dead = 1,
        Unscaled = 2,
        NeedsStart = 4, // the start value has not been read yet
        Reversed = 8,   // a Yoyo back leg
        Snap = 16,
        NoTarget = 32,
    };

    // What the per-frame loop reads for every tween, in creation order; 32 bytes, so indexing
    // it is a shift.
    struct alignas(32) Hot {
        ObjectHandle Target;
        float Elapsed;  // into the current leg; negative during the start delay
        float Duration; // of one leg
        float InvDuration;
        uint32_t Slot;
        Kind TweenKind;
        Ease Easing;
        uint16_t Flags;
    };
    // Per slot: values of float-valued tweens (pointer form, accessors, alpha, local x) ...
    struct FloatValue {
        float* Value;
        float Start; // of the current leg
        float Change;
    };
    // ... and of vector-valued ones (scale, positions, Euler angles).
    struct VecValue {
        glm::vec3 Start;
        glm::vec3 Change;
    };
    // Per slot: what only leg ends, setters and Kill need.
    struct Record {
        uint32_t Generation = 1;
        uint32_t Dense = 0; // index into m_hot
        int Loops = 1;      // negative: for ever
        int LoopsDone = 0;
        LoopType Type = LoopType::Restart;
        glm::vec3 End{0.0f};
    };
    struct Accessors {
        std::function<float()> GetFloat;
        std::function<void(float)> SetFloat;
        std::function<Color()> GetColor;
        std::function<void(Color)> SetColor;
    };

    TweenHandle Create(Kind kind, Object* target, float duration, glm::vec3 end);
    [[gnu::noinline]] static size_t RunPlainFloats(Hot* hot, FloatValue* floats, size_t i,
                                                   size_t count, const detail::ObjectSlot* objects,
                                                   size_t objectCount, ObjectHandle& checked,
                                                   Object*& checkedTarget, float deltaTime,
                                                   float unscaledDeltaTime);
    Hot* Find(uint32_t slot, uint32_t generation);
    bool ReadStart(size_t i, Object* target);
    bool Apply(size_t i, Object* target, float eased);
    bool WriteEnd(size_t i, Object* target);
    bool WriteFloat(size_t i, Object* target, float value);
    bool WriteVec(size_t i, Object* target, glm::vec3 value);
    static bool IsVec(Kind kind);
    void LegBoundary(size_t i, Object* target);
    void NextLeg(size_t i);
    void Finish(size_t i, Object* target);
    void KillAt(size_t i, bool complete);
    void MarkDead(size_t i);
    void Compact();

    // Advances and kills run inside one: dead entries are dropped only when the outermost ends,
    // so indices held by the loops below it stay valid whatever callbacks do.
    struct PassScope {
        TweenSystem& System;
        explicit PassScope(TweenSystem& system) : System(system) { ++System.m_passDepth; }
        ~PassScope() {
            if (--System.m_passDepth == 0 && System.m_deadCount > 0) System.Compact();
        }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;
    };

    std::vector<Hot> m_hot;
    std::vector<Record> m_records;
    std::vector<FloatValue> m_floats;
    std::vector<VecValue> m_vecs;
    std::vector<Accessors> m_accessors;
    std::vector<std::function<void()>> m_onComplete;
    std::vector<uint32_t> m_freeSlots;
    int m_deadCount = 0;
    int m_passDepth = 0;
};

} // namespace ls

LS_ENUM_NAMES(ls::LoopType, {ls::LoopType::Restart, "Restart"}, {ls::LoopType::Yoyo, "Yoyo"},
              {ls::LoopType::Incremental, "Incremental"});
