#pragma once
// Footsteps: a runner moving fast enough leaves footprints, left and right in turn, taken from
// the pool at two spawn points near its feet. The newest print keeps turning with the runner.

#include <glm/glm.hpp>

#include "platform/scene/scene.hpp"

class Footsteps : public ls::Component {
    LS_OBJECT(Footsteps, ls::Component, "Footsteps")
public:
    enum class FeetState { right = 0, left = 1 };

    ls::Ref<ls::Transform> RightSpawnTransfor; // where a right print is placed
    ls::Ref<ls::Transform> LeftSpawnTransform; // where a left print is placed
    // The distance the runner must cover within one physics step to leave a print.
    float DistanceThreshHold = 0;
    FeetState LastFeet = FeetState::right; // the foot of the last print: the first is a left one

    void Start() override;
    void FixedUpdate() override;

    static void Reflect(ls::FieldTable<Footsteps>& t);

private:
    glm::vec3 LastPositsion{0.0f}; // the runner's world position at the previous physics step
    ls::Ref<ls::GameObject> feet;  // the last print placed, or none
};

LS_ENUM_NAMES(Footsteps::FeetState, {Footsteps::FeetState::right, "right"},
              {Footsteps::FeetState::left, "left"})
