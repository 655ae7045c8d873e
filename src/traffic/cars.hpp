#pragma once
// Cars: a traffic car driving its own path at a constant speed. A short ray looks ahead every
// physics step: while anything of the chosen layers is in front the car stands, otherwise it
// drives at its authored speed. A traffic light holds it by switching its following off, which
// is separate from the speed the car sets.

#include "platform/path/path_follower.hpp"

class Cars : public ls::Component {
    LS_OBJECT(Cars, ls::Component, "Cars")
public:
    // How far ahead of its ray's origin a car sees.
    static constexpr float LookAheadDistance = 5.0f;

    int layermask = 0; // the layers the look-ahead ray can hit

    // Stands the car until its next look-ahead (a car that hit a runner).
    void Stop();
    // The speed it drives at whenever its way is clear.
    float CruiseSpeed() const { return m_InitialSpeed; }

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerExit(ls::Collider& other) override;

    static void Reflect(ls::FieldTable<Cars>& t) {
        t.Field("layermask", &Cars::layermask).Field("offset", &Cars::offset);
    }

private:
    glm::vec3 offset{0.0f}; // ray origin from the car's position, in world axes
    ls::Ref<ls::PathFollower> Follower;
    float m_InitialSpeed = 0;
};
