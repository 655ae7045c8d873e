/*
 * Forwards each call to the tween system of the current World. The system is looked up afresh on
 * every call, so a change of World needs no reset here. When the lookup fails, System logs the
 * reason and the wrapper returns an empty handle, or a count of 0, so game code need not test
 * first.
 */
#include "platform/tween/tween.hpp"

#include "platform/scene/log.hpp"

namespace ls::Tweens {

// Returns null after logging, so every wrapper tests the result before using it.
TweenSystem* System() {
    World* world = World::Current();
    TweenSystem* system = world ? world->GetSystem<TweenSystem>() : nullptr;
    if (!system)
        Log::Error(world ? "Tweens: the current World has no TweenSystem"
                         : "Tweens: there is no current World");
    return system;
}

TweenHandle LocalScale(Transform& target, glm::vec3 end, float duration) {
    TweenSystem* s = System();
    // Setters chained on the empty handle do nothing, and a callback given to it is not run.
    return s ? s->LocalScale(target, end, duration) : TweenHandle();
}
TweenHandle Move(Transform& target, glm::vec3 worldEnd, float duration) {
    TweenSystem* s = System();
    return s ? s->Move(target, worldEnd, duration) : TweenHandle();
}
TweenHandle LocalMove(Transform& target, glm::vec3 end, float duration) {
    TweenSystem* s = System();
    return s ? s->LocalMove(target, end, duration) : TweenHandle();
}
TweenHandle LocalMoveX(Transform& target, float endX, float duration) {
    TweenSystem* s = System();
    return s ? s->LocalMoveX(target, endX, duration) : TweenHandle();
}
// Angles are in degrees, and each axis takes its own shorter way.
TweenHandle Rotate(Transform& target, glm::vec3 worldEulerEnd, float duration) {
    TweenSystem* s = System();
    return s ? s->Rotate(target, worldEulerEnd, duration) : TweenHandle();
}
TweenHandle LocalRotate(Transform& target, glm::vec3 eulerEnd, float duration) {
    TweenSystem* s = System();
    return s ? s->LocalRotate(target, eulerEnd, duration) : TweenHandle();
}
// The pointer is kept and written on each step, so the float must live at least as long as the
// owner.
TweenHandle Float(Object& owner, float* value, float end, float duration) {
    TweenSystem* s = System();
    return s ? s->Float(owner, value, end, duration) : TweenHandle();
}
// The getter runs once, when the tween starts; the setter runs on each write.
TweenHandle Float(Object& owner, std::function<float()> get, std::function<void(float)> set,
                  float end, float duration) {
    TweenSystem* s = System();
    return s ? s->Float(owner, std::move(get), std::move(set), end, duration) : TweenHandle();
}
TweenHandle Opacity(Object& target, std::function<float()> get, std::function<void(float)> set,
                    float endAlpha, float duration) {
    TweenSystem* s = System();
    return s ? s->Opacity(target, std::move(get), std::move(set), endAlpha, duration)
             : TweenHandle();
}
// The colour is read again before each write and only its alpha replaced, so other code may change
// the rest meanwhile.
TweenHandle Alpha(Object& target, std::function<Color()> get, std::function<void(Color)> set,
                  float endAlpha, float duration) {
    TweenSystem* s = System();
    return s ? s->Alpha(target, std::move(get), std::move(set), endAlpha, duration) : TweenHandle();
}
// With no owner, no object's death cancels this call. Keep the handle and kill it if the callback
// captures something that may die first.
TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool unscaled) {
    TweenSystem* s = System();
    return s ? s->DelayedCall(seconds, std::move(callback), unscaled) : TweenHandle();
}
// If the owner dies before the time is up, the callback does not run.
TweenHandle DelayedCall(Object& owner, float seconds, std::function<void()> callback,
                        bool unscaled) {
    TweenSystem* s = System();
    return s ? s->DelayedCall(owner, seconds, std::move(callback), unscaled) : TweenHandle();
}
int Kill(Object& target, bool complete) {
    TweenSystem* s = System();
    return s ? s->Kill(target, complete) : 0;
}

} // namespace ls::Tweens
