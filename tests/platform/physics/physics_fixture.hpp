/*
 * Builds small physics scenes and logs their trigger events as text for tests to compare. The
 * shape shortcuts go through one builder, which adds the collider while its object is switched off
 * and then restores the object's active state. Recorders attached to chosen objects all append to
 * the fixture's one list, so events from several objects keep the order they were raised in. A
 * test builds its objects, attaches recorders, steps the world, then takes the list, which empties
 * it for the next check.
 */
#pragma once
// A World with a PhysicsWorld, shape builders and a component that writes the trigger events it
// hears into one shared list ("runner enter car").

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/physics/physics.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/time.hpp"

namespace ls::test {

class TriggerRecorder : public Component {
    LS_OBJECT_INLINE(TriggerRecorder, Component, "Test.TriggerRecorder")
public:
    // Not owned. While it is null, events are dropped silently; Listen points it at the fixture's
    // list.
    std::vector<std::string>* Events = nullptr;
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }

private:
    // The recorder's own object comes first and the other collider's object last, so a pair that
    // both listen gives two different lines.
    void Write(const char* what, Collider& other) {
        if (Events)
            Events->push_back(Str(GetName(), " ", what, " ", other.GetGameObject().GetName()));
    }
};

// How one test object is built: a shape, its transform and its authored values.
struct ShapeDesc {
    ColliderShape Shape = ColliderShape::Sphere;
    glm::vec3 Position{0.0f};
    glm::vec3 Euler{0.0f};
    glm::vec3 Scale{1.0f};
    glm::vec3 Size{1.0f}; // box
    float Radius = 0.5f;  // sphere, capsule
    // Measured tip to tip with the caps included: the ray cases with Height 3 expect the tip 1.5
    // from the centre.
    float Height = 2.0f;  // capsule
    int Direction = 1;    // capsule
    glm::vec3 Center{0.0f};
};

// Fields are set while the object is inactive, as content fills them before OnEnable.
inline Collider& AddShape(GameObject& go, const ShapeDesc& shape, bool trigger) {
    // Remembered so that an object handed over inactive stays inactive afterwards.
    bool wasActive = go.ActiveSelf();
    go.SetActive(false);
    go.GetTransform().SetLocalPosition(shape.Position);
    go.GetTransform().SetLocalEulerAngles(shape.Euler);
    go.GetTransform().SetLocalScale(shape.Scale);
    Collider* c = nullptr;
    switch (shape.Shape) {
    case ColliderShape::Box: {
        auto& box = go.AddComponent<BoxCollider>();
        box.Size = shape.Size;
        c = &box;
        break;
    }
    case ColliderShape::Sphere: {
        auto& sphere = go.AddComponent<SphereCollider>();
        sphere.Radius = shape.Radius;
        c = &sphere;
        break;
    }
    case ColliderShape::Capsule: {
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.Radius = shape.Radius;
        capsule.Height = shape.Height;
        capsule.Direction = shape.Direction;
        c = &capsule;
        break;
    }
    }
    c->IsTrigger = trigger;
    c->Center = shape.Center;
    go.SetActive(wasActive);
    return *c;
}

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    // Must be declared after world, because its initializer calls into it.
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
    std::vector<std::string> events;

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            world.Step(world.Time().FixedDeltaTime);
    }

    GameObject& Make(const std::string& name, const ShapeDesc& shape, bool trigger = false) {
        GameObject& go = world.CreateGameObject(name);
        AddShape(go, shape, trigger);
        return go;
    }
    GameObject& Sphere(const std::string& name, glm::vec3 position, float radius,
                       bool trigger = false) {
        return Make(name, {.Shape = ColliderShape::Sphere, .Position = position, .Radius = radius},
                    trigger);
    }
    GameObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                    bool trigger = false) {
        return Make(name, {.Shape = ColliderShape::Box, .Position = position, .Size = size},
                    trigger);
    }

    TriggerRecorder& Listen(GameObject& go) {
        auto& r = go.AddComponent<TriggerRecorder>();
        r.Events = &events;
        return r;
    }

    // Swapping leaves the member empty but in place, so the recorders' pointers to it still hold
    // and the next call returns only newer events.
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
};

using Events = std::vector<std::string>;

} // namespace ls::test
