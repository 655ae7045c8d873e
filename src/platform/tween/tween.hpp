#pragma once
// The tween module: smooth changes of a value over time, and delayed calls.
//
//   Ease, Evaluate(ease, t)        ease.hpp           Penner curves by name (content authors them)
//   LoopType, TweenHandle (Tween)  tween_system.hpp   loop kinds; a handle whose setters chain
//   TweenSystem                    tween_system.hpp   owns and runs the tweens of one World
//   Tweens::...                    here               what game code calls
//
// The World owns the TweenSystem (world.AddSystem<TweenSystem>()); it advances in phase 5 of the
// frame, after Update. A tween holds its target weakly: when the target dies the tween ends
// silently, without its completion. The end value is fixed when the tween is made; the start
// value is read when it first runs (after its delay), so tweens made in the same frame chain.
//
//   Tweens::LocalScale(transform, glm::vec3(1.2f), 0.09f)
//       .SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo).SetDelay(0.1f).SetUnscaled()
//       .OnComplete([this] { ... });
//   Tweens::DelayedCall(1.8f, [] { ... }, /*unscaled*/ true);
//   Tweens::Kill(transform);                                  // e.g. in OnDestroy
//
// Timing: a tween made before the tween phase moves by that frame's delta already; one made by a
// completion or delayed call moves from the next frame. Scaled tweens stand still at time scale
// 0; unscaled ones go on. Completion callbacks and delayed calls run through Guarded: an
// exception is logged with the target and the frame goes on; they may start or kill tweens.
//
// Sprite and image opacity: this module knows neither class. Their owners (or the game) pass
// accessors: Tweens::Opacity(image, [&] { return image.Alpha; }, [&](float a) { image.Alpha = a; },
// 0.0f, 0.07f), or Tweens::Alpha(...) for a Color property. The target's death ends the tween,
// so capturing the target itself by reference is safe.

#include <functional>

#include "platform/tween/ease.hpp"
#include "platform/tween/tween_system.hpp"

namespace ls {

// Static access to World::Current()'s TweenSystem. With no current World, or one without a
// TweenSystem, each call logs an error and returns an inactive handle.
namespace Tweens {

TweenSystem* System();

TweenHandle LocalScale(Transform& target, glm::vec3 end, float duration);
TweenHandle Move(Transform& target, glm::vec3 worldEnd, float duration);
TweenHandle LocalMove(Transform& target, glm::vec3 end, float duration);
TweenHandle LocalMoveX(Transform& target, float endX, float duration);
TweenHandle Rotate(Transform& target, glm::vec3 worldEulerEnd, float duration); // shortest way
TweenHandle LocalRotate(Transform& target, glm::vec3 eulerEnd, float duration); // shortest way

TweenHandle Float(Object& owner, float* value, float end, float duration);
TweenHandle Float(Object& owner, std::function<float()> get, std::function<void(float)> set,
                  float end, float duration);
TweenHandle Opacity(Object& target, std::function<float()> get, std::function<void(float)> set,
                    float endAlpha, float duration);
TweenHandle Alpha(Object& target, std::function<Color()> get, std::function<void(Color)> set,
                  float endAlpha, float duration);

TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool unscaled = false);
TweenHandle DelayedCall(Object& owner, float seconds, std::function<void()> callback,
                        bool unscaled = false);

// Ends every tween and delayed call on `target` (given a GameObject, those on its Transform
// too); with `complete` each jumps to its final value and fires its completion.
int Kill(Object& target, bool complete = false);

} // namespace Tweens

} // namespace ls
