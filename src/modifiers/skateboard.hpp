#pragma once
// Skateboard: rocks an object between where it starts and an authored far pose, for ever: one
// leg there, one leg back, each moveDuration seconds, position and rotation together.

#include <glm/glm.hpp>

#include "platform/scene/component.hpp"
#include "platform/tween/ease.hpp"

class Skateboard : public ls::Component {
    LS_OBJECT(Skateboard, ls::Component, "Skateboard")
public:
    float moveDuration = 0;                  // seconds per leg; authored between 0.2 and 10
    ls::Ease Defaultease = ls::Ease::Linear; // easing of every leg
    glm::vec3 tartgetPos{0.0f};              // world position of the far end
    glm::vec3 currentPos{0.0f};              // world position of the near end; taken at Start
    glm::vec3 tartgetRot{0.0f};              // Euler degrees at the far end
    glm::vec3 currentRot{0.0f};              // Euler degrees at the near end; authored, not taken

    void Start() override;

    static void Reflect(ls::FieldTable<Skateboard>& t);

private:
    // One cycle: both tweens out, both back; the way back of the position starts the next.
    void _Default();
    float LegTime() const;
};
