/*
 * Rocks its object between two poses without end by chaining tweens. Start takes the near
 * position, then each cycle moves out and back, and the finished way back starts the next; the
 * rotation runs alongside and starts no new cycle itself.
 */
#include "modifiers/skateboard.hpp"

#include <algorithm>

#include "platform/tween/tween.hpp"

void Skateboard::Reflect(ls::FieldTable<Skateboard>& t) {
    t.Field("moveDuration", &Skateboard::moveDuration)
        .Field("Defaultease", &Skateboard::Defaultease)
        .Field("tartgetPos", &Skateboard::tartgetPos)
        .Field("currentPos", &Skateboard::currentPos)
        .Field("tartgetRot", &Skateboard::tartgetRot)
        .Field("currentRot", &Skateboard::currentRot);
}

void Skateboard::Start() {
    // Replaces any authored currentPos, and must precede _Default, whose return leg ends there.
    currentPos = GetTransform().GetPosition();
    _Default();
}

float Skateboard::LegTime() const {
    // Held to the authoring range: a zero-length leg would restart the cycle every frame.
    return std::clamp(moveDuration, 0.2f, 10.0f);
}

void Skateboard::_Default() {
    ls::Transform& transform = GetTransform();
    // Read once per cycle and shared by both tweens, which keeps them in step: with a moveDuration
    // of 1.5, the way out ends at 1.5 seconds and the way back at 3, when the next cycle starts.
    const float leg = LegTime();
    // The callbacks hold the component weakly: a removed component ends the cycle quietly.
    ls::Ref<Skateboard> self(this);
    ls::Tweens::Move(transform, tartgetPos, leg)
        .SetEase(Defaultease)
        .SetSnapping(false)
        .OnComplete([self, leg] {
            if (!self) return;
            ls::Tweens::Move(self->GetTransform(), self->currentPos, leg)
                .SetEase(self->Defaultease)
                .SetSnapping(false)
                .OnComplete([self] {
                    if (self) self->_Default();
                });
        });
    ls::Tweens::Rotate(transform, tartgetRot, leg).SetEase(Defaultease).OnComplete([self, leg] {
        if (!self) return;
        ls::Tweens::Rotate(self->GetTransform(), self->currentRot, leg).SetEase(self->Defaultease);
    });
}
