#pragma once
// Decor animators: small motions of their own for signs, props and barrier arms. Each works on
// its own object's transform only and talks to nothing else in the game.
//
//   Rotate         every frame, 100 degrees a second about world Y, from its starting angles
//   Rotate1        after every frame's updates, _rotation degrees per frame about its own axes
//   ROtate         an endless turn tween towards (0, 360, 0) in world space, RotateTime a period
//   HoverRotate    the same towards (x, 360, z) of where it starts, world or local space
//   RotateBarrier  after timeDelay, swings to local (0, 90, 0) and back for ever
//
// The tweens rotate the shortest way per axis, so a target of 360 about Y from a start of 0 is
// no turn at all, from 30 a turn of -30 each period and from 270 one of +90.

#include <glm/glm.hpp>

#include "platform/scene/scene.hpp"

class Rotate : public ls::Component {
    LS_OBJECT(Rotate, ls::Component, "Rotate")
public:
    void Start() override;
    void Update() override;

    static void Reflect(ls::FieldTable<Rotate>&) {}

private:
    glm::vec3 angle{0.0f}; // the world Euler angles written every frame
};

class ROtate : public ls::Component {
    LS_OBJECT(ROtate, ls::Component, "ROtate")
public:
    float RotateTime = 0; // seconds per tween period

    void Start() override;
    void OnDestroy() override;

    static void Reflect(ls::FieldTable<ROtate>& t) { t.Field("RotateTime", &ROtate::RotateTime); }
};

class Rotate1 : public ls::Component {
    LS_OBJECT(Rotate1, ls::Component, "Rotate1")
public:
    // Degrees per frame about the object's own x, y, z; frame time does not scale it.
    glm::vec3 _rotation{0, 0, 1};

    void LateUpdate() override;

    static void Reflect(ls::FieldTable<Rotate1>& t) { t.Field("_rotation", &Rotate1::_rotation); }
};

class HoverRotate : public ls::Component {
    LS_OBJECT(HoverRotate, ls::Component, "HoverRotate")
public:
    bool local = false; // true turns in world space, false in local space

    void Start() override;
    void OnDestroy() override;

    static void Reflect(ls::FieldTable<HoverRotate>& t) {
        t.Field("local", &HoverRotate::local).Field("rotationTime", &HoverRotate::rotationTime);
    }

private:
    float rotationTime = 2; // seconds per period
};

class RotateBarrier : public ls::Component {
    LS_OBJECT(RotateBarrier, ls::Component, "RotateBarrier")
public:
    void Start() override;

    static void Reflect(ls::FieldTable<RotateBarrier>& t) {
        t.Field("rotationTime", &RotateBarrier::rotationTime)
            .Field("timeDelay", &RotateBarrier::timeDelay);
    }

private:
    float rotationTime = 1; // seconds per swing
    float timeDelay = 3;    // seconds before the first swing only
};
