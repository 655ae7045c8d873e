#include "world/decor_animators.hpp"

#include "platform/scene/time.hpp"
#include "platform/tween/tween.hpp"

void Rotate::Start() {
    angle = GetTransform().GetEulerAngles();
}

void Rotate::Update() {
    // Wrapped, so hours of play keep the angle's precision; the rotation is the same.
    angle.y = ls::Repeat360(angle.y + 100.0f * GetWorld().Time().DeltaTime);
    GetTransform().SetEulerAngles(angle);
}

void Rotate1::LateUpdate() {
    GetTransform().Rotate(_rotation, ls::Space::Self);
}

void ROtate::Start() {
    ls::Tweens::Rotate(GetTransform(), {0, 360, 0}, RotateTime)
        .SetLoops(-1, ls::LoopType::Incremental);
}

void ROtate::OnDestroy() {
    ls::Tweens::Kill(GetTransform());
}

void HoverRotate::Start() {
    ls::Transform& t = GetTransform();
    const glm::vec3 world = t.GetEulerAngles();
    const glm::vec3 target(world.x, 360, world.z);
    // As authored: `local` set means the world-space turn.
    ls::TweenHandle tween = local ? ls::Tweens::Rotate(t, target, rotationTime)
                                  : ls::Tweens::LocalRotate(t, target, rotationTime);
    tween.SetLoops(-1, ls::LoopType::Incremental);
}

void HoverRotate::OnDestroy() {
    ls::Tweens::Kill(GetTransform());
}

// Not killed when destroyed: a tween whose target is gone ends silently by itself.
void RotateBarrier::Start() {
    ls::Tweens::LocalRotate(GetTransform(), {0, 90, 0}, rotationTime)
        .SetLoops(-1, ls::LoopType::Yoyo)
        .SetDelay(timeDelay);
}
