// Trigger events: when pairs start and stop, who hears them, in what order, and what happens when
// colliders are switched off or handlers change the scene under the delivery.

#include "platform/physics/physics_fixture.hpp"
#include "platform/scene/time.hpp"

namespace ls {
// Declared by hand, since ContentNamesAndFields at the end calls it directly before looking the
// types up by name.
void RegisterPhysicsTypes();
}

namespace ls::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives the tests here their own suite name; the world, the physics system, the shape helpers and
// the recorded events come from the base fixture.
class Trigger : public PhysicsTest {};

TEST_F(Trigger, EnterOnceWhileOverlappingThenExitOnce) {
    GameObject& zone = Sphere("zone", {0, 0, 0}, 1.0f, /*trigger=*/true);
    GameObject& car = Box("car", {5, 0, 0}, glm::vec3(1.0f));
    Listen(zone);
    Listen(car);
    Listen(car); // a second component on the same object hears it too
    // This recorder is switched off, so two "car enter zone" lines are expected below and not
    // three.
    Listen(car).SetEnabled(false);
    Step();
    EXPECT_THAT(TakeEvents(), IsEmpty());

    car.GetTransform().SetPosition({1.2f, 0, 0});
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("zone enter car", "car enter zone", "car enter zone"));
    // Three more steps with nothing moved: a pair that stays together sends no further events, yet
    // it still counts as an overlap.
    Step(3);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_EQ(physics.OverlapCount(), 1);

    car.GetTransform().SetPosition({1.6f, 0, 0});
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("zone exit car", "car exit zone", "car exit zone"));
    EXPECT_EQ(physics.OverlapCount(), 0);
}

// Covers two ways of overlapping without making a pair: two solids that cut into each other (x
// from -1 to 1 and from -0.5 to 1.5), and a solid and a trigger that sit on the same object.
TEST_F(Trigger, NeedsATriggerAndTwoObjects) {
    Listen(Box("wall", {0, 0, 0}, glm::vec3(2.0f)));
    Listen(Box("crate", {0.5f, 0, 0}, glm::vec3(2.0f)));
    GameObject& runner = Sphere("runner", {5, 0, 0}, 0.5f);
    // A second collider on the runner itself. If pairs were formed per collider without comparing
    // the owners, the runner would enter itself.
    SphereCollider& feet = runner.AddComponent<SphereCollider>();
    feet.IsTrigger = true;
    Listen(runner);
    Step(2);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_EQ(physics.OverlapCount(), 0);
}

// Two triggers pair up just as a trigger and a solid do, and both sides are told. The centres are
// 0.5 apart and the radii add up to 1.
TEST_F(Trigger, TriggersMeetEachOther) {
    Listen(Sphere("a", {0, 0, 0}, 0.5f, true));
    Listen(Sphere("b", {0.5f, 0, 0}, 0.5f, true));
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("a enter b", "b enter a"));
}

// Shapes whose bounding boxes overlap are not enough: only a real overlap of the shapes counts,
// placed by position, rotation, lossy scale, Center and capsule direction.
struct OverlapCase {
    // Printed when the case fails, as the loop gives no other hint of which row it was on.
    const char* Name;
    // Goes on the object that is created first and is added as the trigger; Solid goes on the
    // second one.
    ShapeDesc Trigger;
    ShapeDesc Solid;
    // Read as an overlap count of 1 or 0. Both objects carry a single collider, so no other count
    // can be right.
    bool Overlap;
};

const ShapeDesc UnitSphere{.Shape = ColliderShape::Sphere};
// Turned about Y, a unit box points an edge along X: it reaches 0.707 there, while its faces stay
// 0.5 from the centre along the diagonals.
const ShapeDesc Turned45Box{.Shape = ColliderShape::Box, .Euler = {0, 45, 0}};
// The same turn about Z, so that the edge pointing along X runs parallel to Z and meets the flat
// face of an upright box.
const ShapeDesc TurnedSquareZ{.Shape = ColliderShape::Box, .Euler = {0, 0, 45}};
// The small default radius lets a case probe one spot of the other shape; cases about plain reach
// pass 0.5 instead.
ShapeDesc SmallSphereAt(glm::vec3 p, float r = 0.2f) {
    return {.Shape = ColliderShape::Sphere, .Position = p, .Radius = r};
}
// An upright box with the default size; its near face lies 0.5 before p, so BoxAt({1.15f, 0, 0})
// starts at x = 0.65, inside the 0.707 reach of TurnedSquareZ, and 1.25 starts at 0.75, outside
// it.
ShapeDesc BoxAt(glm::vec3 p) {
    return {.Shape = ColliderShape::Box, .Position = p};
}

// Most rows come in pairs just inside and just outside the limit, so a small error in the geometry
// flips one of them. For the turned box face, the sphere centre at (0.6, 0, 0.6) is 0.849 away;
// less its radius 0.2 that leaves 0.649, more than the 0.5 to the face, although the bounds reach
// 0.707. For the tilted capsule, the axis passes the box edge at 0.3 * 1.414 = 0.424, under its
// radius 0.5; at 0.95 the distance is 0.636. A height of 0.2 is less than two radii, so that
// capsule is expected to act as a plain sphere.
const OverlapCase OverlapCases[] = {
    {"spheres close", UnitSphere, SmallSphereAt({0.9f, 0, 0}, 0.5f), true},
    {"spheres apart", UnitSphere, SmallSphereAt({1.1f, 0, 0}, 0.5f), false},
    {"spheres diagonal, boxes overlap", UnitSphere, SmallSphereAt({0.8f, 0.8f, 0}, 0.5f), false},
    {"turned box face is nearer than its bounds", Turned45Box, SmallSphereAt({0.6f, 0, 0.6f}),
     false},
    {"turned box corner", Turned45Box, SmallSphereAt({0.85f, 0, 0}), true},
    {"turned box edge against box", TurnedSquareZ, BoxAt({1.15f, 0, 0}), true},
    {"turned box edge short of box", TurnedSquareZ, BoxAt({1.25f, 0, 0}), false},
    {"scaled box reaches",
     {.Shape = ColliderShape::Box, .Scale = {2, 1, 1}},
     SmallSphereAt({1.1f, 0, 0}),
     true},
    {"scaled box short",
     {.Shape = ColliderShape::Box, .Scale = {2, 1, 1}},
     SmallSphereAt({1.3f, 0, 0}),
     false},
    {"sphere takes largest scale",
     {.Shape = ColliderShape::Sphere, .Scale = {1, 3, 1}},
     SmallSphereAt({1.6f, 0, 0}),
     true},
    {"Center moves the shape",
     {.Shape = ColliderShape::Sphere, .Center = {2, 0, 0}},
     SmallSphereAt({2.8f, 0, 0}, 0.5f),
     true},
    {"Center leaves the origin",
     {.Shape = ColliderShape::Sphere, .Center = {2, 0, 0}},
     SmallSphereAt({0.8f, 0, 0}, 0.5f),
     false},
    {"Center is scaled",
     {.Shape = ColliderShape::Sphere, .Scale = glm::vec3(2), .Center = {1, 0, 0}},
     SmallSphereAt({3.4f, 0, 0}, 0.5f),
     true},
    {"Center scaled, apart",
     {.Shape = ColliderShape::Sphere, .Scale = glm::vec3(2), .Center = {1, 0, 0}},
     SmallSphereAt({3.6f, 0, 0}, 0.5f),
     false},
    {"capsule cap", {.Shape = ColliderShape::Capsule}, SmallSphereAt({0, 1.4f, 0}, 0.5f), true},
    {"capsule beyond cap",
     {.Shape = ColliderShape::Capsule},
     SmallSphereAt({0, 1.6f, 0}, 0.5f),
     false},
    {"capsule side", {.Shape = ColliderShape::Capsule}, SmallSphereAt({0.9f, 0.4f, 0}, 0.5f), true},
    {"capsule along X",
     {.Shape = ColliderShape::Capsule, .Direction = 0},
     SmallSphereAt({1.4f, 0, 0}, 0.5f),
     true},
    {"capsule along X is thin in Y",
     {.Shape = ColliderShape::Capsule, .Direction = 0},
     SmallSphereAt({0, 1.1f, 0}, 0.5f),
     false},
    {"capsule along Z tip in box",
     {.Shape = ColliderShape::Capsule, .Height = 4, .Direction = 2},
     BoxAt({0, 0, 2.4f}),
     true},
    {"capsule along Z short of box",
     {.Shape = ColliderShape::Capsule, .Height = 4, .Direction = 2},
     BoxAt({0, 0, 2.6f}),
     false},
    {"capsules crossed",
     {.Shape = ColliderShape::Capsule, .Direction = 0},
     {.Shape = ColliderShape::Capsule, .Position = {0, 0.9f, 0}, .Direction = 2},
     true},
    {"capsules crossed, apart",
     {.Shape = ColliderShape::Capsule, .Direction = 0},
     {.Shape = ColliderShape::Capsule, .Position = {0, 1.1f, 0}, .Direction = 2},
     false},
    {"capsules end to end",
     {.Shape = ColliderShape::Capsule},
     {.Shape = ColliderShape::Capsule, .Position = {0.3f, 1.9f, 0}},
     true},
    {"capsules end to end, apart",
     {.Shape = ColliderShape::Capsule},
     {.Shape = ColliderShape::Capsule, .Position = {0.3f, 2.1f, 0}},
     false},
    {"capsule along a turned box corner",
     Turned45Box,
     {.Shape = ColliderShape::Capsule, .Position = {1.1f, 0, 0}, .Direction = 2},
     true},
    {"capsule short of a turned box corner",
     Turned45Box,
     {.Shape = ColliderShape::Capsule, .Position = {1.25f, 0, 0}, .Direction = 2},
     false},
    {"tilted capsule over a box edge",
     {.Shape = ColliderShape::Box},
     {.Shape = ColliderShape::Capsule, .Position = {0.8f, 0.8f, 0}, .Euler = {0, 0, 45}},
     true},
    {"tilted capsule clear of a box edge",
     {.Shape = ColliderShape::Box},
     {.Shape = ColliderShape::Capsule, .Position = {0.95f, 0.95f, 0}, .Euler = {0, 0, 45}},
     false},
    {"two turned boxes edge to edge",
     Turned45Box,
     {.Shape = ColliderShape::Box, .Position = {1.15f, 0, 0}, .Euler = {0, 45, 0}},
     true},
    {"two turned boxes apart",
     Turned45Box,
     {.Shape = ColliderShape::Box, .Position = {1.5f, 0, 0}, .Euler = {0, 45, 0}},
     false},
    {"short capsule is a sphere",
     {.Shape = ColliderShape::Capsule, .Height = 0.2f},
     SmallSphereAt({0, 0.9f, 0}, 0.5f),
     true},
    {"short capsule, apart",
     {.Shape = ColliderShape::Capsule, .Height = 0.2f},
     SmallSphereAt({0, 1.1f, 0}, 0.5f),
     false},
};

// Runs the table through a full physics step and not through a shape function, so the transform,
// the broad phase and the narrow test are checked together.
TEST(TriggerShapes, OverlapIsRealShapeOverlap) {
    for (const OverlapCase& c : OverlapCases) {
        // A new world for each row keeps colliders of earlier rows out of the count.
        World world;
        PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
        AddShape(world.CreateGameObject("trigger"), c.Trigger, true);
        AddShape(world.CreateGameObject("solid"), c.Solid, false);
        // Advances by exactly one fixed step length, so that the frame runs a physics step.
        world.Step(world.Time().FixedDeltaTime);
        // EXPECT and not ASSERT: one wrong row must not hide the results of the rows after it.
        EXPECT_EQ(physics.OverlapCount(), c.Overlap ? 1 : 0) << c.Name;
    }
}

// Moves the parent and leaves the door's own transform alone, so the collider has to be placed
// from the world transform at each step.
TEST_F(Trigger, ChildColliderFollowsItsParent) {
    GameObject& zone = Box("zone", {0, 0, 0}, glm::vec3(1.0f), true);
    GameObject& bus = world.CreateGameObject("bus");
    bus.GetTransform().SetPosition({10, 0, 0});
    GameObject& door = world.CreateGameObject("door", &bus.GetTransform());
    // The position is local to the bus: the door starts at (10, 0, 2) in the world, far from the
    // zone.
    AddShape(door, {.Shape = ColliderShape::Sphere, .Position = {0, 0, 2}, .Radius = 0.3f}, false);
    Listen(zone);
    Step();
    bus.GetTransform().SetPosition({0, 0, -2}); // door comes to (0, 0, 0)
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("zone enter door"));
    bus.GetTransform().SetLocalEulerAngles({0, 90, 0}); // door swings to (2, 0, -2)
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("zone exit door"));
}

// Fields are written straight into live colliders with no further call, so the step has to read
// them afresh. Just the zone listens, so one line is expected per change.
TEST_F(Trigger, EditedFieldsTakeEffectAtTheNextStep) {
    GameObject& zone = Sphere("zone", {0, 0, 0}, 0.5f, true);
    GameObject& car = Sphere("car", {2, 0, 0}, 0.5f);
    Listen(zone);
    Step();
    // The reach grows from 0.5 + 0.5 = 1 to 1.6 + 0.5 = 2.1, past the distance of 2.
    zone.GetComponent<SphereCollider>()->Radius = 1.6f;
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("zone enter car"));
    // This does send an exit, unlike switching a collider off: both colliders are still live, they
    // just no longer form a trigger pair.
    zone.GetComponent<SphereCollider>()->IsTrigger = false; // two solids: the pair ends
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("zone exit car"));
    // The zone kept its radius of 1.6, so making the other side the trigger is enough for the pair
    // to start again.
    car.GetComponent<SphereCollider>()->IsTrigger = true;
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("zone enter car"));
    car.GetTransform().SetLocalScale(glm::vec3(0.1f)); // radius 0.05 at 2: out of reach
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("zone exit car"));
}

// The order is fixed by collider creation, whatever the broad phase finds first: exits, then
// enters, each by (older collider, newer collider); the older side hears first.
TEST_F(Trigger, DeliveryOrderFollowsCreation) {
    // Created before a and b although it is named c, so that sorting by name or by who is the
    // trigger would give a different order from the expected one.
    GameObject& c = Box("c", {20, 0, 0}, glm::vec3(1.0f));
    GameObject& a = Sphere("a", {0, 0, 0}, 1.0f, true);
    GameObject& b = Sphere("b", {0, 0, 6}, 1.0f, true);
    Listen(a);
    Listen(b);
    Listen(c);
    c.GetTransform().SetPosition({0, 0, 0.5f});
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("c enter a", "a enter c"));
    // The car-sized box now spans z from 5 to 6: clear of a, which ends at 1, and inside b, which
    // begins at 5.
    c.GetTransform().SetPosition({0, 0, 5.5f}); // leaves a and enters b in one step
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("c exit a", "a exit c", "c enter b", "b enter c"));

    // Many pairs at once: sorted, and the same on every run.
    std::vector<GameObject*> crowd;
    // Neighbours are 0.1 apart, so even p0 and p5 are 0.5 apart, less than the two radii of 0.3
    // together. Each of the six thus meets the other five, and y = 30 keeps them away from a, b
    // and c.
    for (int i = 0; i < 6; ++i)
        crowd.push_back(&Sphere(Str("p", i), {0, 30, float(i) * 0.1f}, 0.3f, true));
    for (GameObject* p : crowd)
        Listen(*p);
    Step();
    Events all = TakeEvents();
    // ASSERT, because the lines below index into the list. Two entries per pair put pair number k
    // at 2k and 2k + 1.
    ASSERT_EQ(all.size(), 30u); // 15 pairs, both sides
    EXPECT_EQ(all[0], "p0 enter p1");
    EXPECT_EQ(all[1], "p1 enter p0");
    EXPECT_EQ(all[2], "p0 enter p2");
    // The 15th and last pair, p4 with p5, takes the places 28 and 29.
    EXPECT_EQ(all[28], "p4 enter p5");
}

// A pair whose collider is switched off is dropped without an exit; switched on again while
// still overlapping, it enters again.
enum class SwitchOff { Deactivate, DisableCollider, Destroy, DestroyImmediate };

TEST_F(Trigger, SwitchedOffPairsLeaveWithoutExit) {
    // The four ways share one world, so every pass has to remove its own objects before the next
    // one builds a zone in the same place.
    for (SwitchOff how : {SwitchOff::Deactivate, SwitchOff::DisableCollider, SwitchOff::Destroy,
                          SwitchOff::DestroyImmediate}) {
        SCOPED_TRACE(int(how));
        GameObject& zone = Sphere("zone", {0, 100, 0}, 1.0f, true);
        GameObject& car = Sphere("car", {0, 100.5f, 0}, 0.5f);
        Listen(zone);
        Step();
        ASSERT_THAT(TakeEvents(), ElementsAre("zone enter car"));

        // Fetched while the car is whole. After the two destroying ways it must not be used, which
        // is why the code below touches it for DisableCollider alone.
        Collider& carCollider = *car.GetComponent<Collider>();
        switch (how) {
        case SwitchOff::Deactivate:
            car.SetActive(false);
            break;
        case SwitchOff::DisableCollider:
            carCollider.SetEnabled(false);
            break;
        case SwitchOff::Destroy:
            world.Destroy(car);
            break;
        case SwitchOff::DestroyImmediate:
            world.DestroyImmediate(car);
            break;
        }
        // Two steps, so that an exit arriving one step late would be caught too. The zone is still
        // live and listening and would hear it.
        Step(2);
        EXPECT_THAT(TakeEvents(), IsEmpty());
        EXPECT_EQ(physics.OverlapCount(), 0);

        // The two reversible ways come back in the same place, and the pair must count as new.
        if (how == SwitchOff::Deactivate) car.SetActive(true);
        if (how == SwitchOff::DisableCollider) carCollider.SetEnabled(true);
        if (how == SwitchOff::Deactivate || how == SwitchOff::DisableCollider) {
            Step();
            EXPECT_THAT(TakeEvents(), ElementsAre("zone enter car"));
            // Needed for the reversible ways only; in the other two passes the car is already
            // gone.
            world.DestroyImmediate(car);
        }
        world.DestroyImmediate(zone);
        Step();
        // Empties the record without judging it, so nothing is carried into the next pass.
        TakeEvents();
    }
}

// A level replaced between frames: the old one is marked for destruction and the new one made
// in its place. Nothing of the old one may touch the new one in that frame's physics step, and
// the old pairs end without exits.
TEST_F(Trigger, MarkedObjectsTakePartInNothing) {
    GameObject& oldLevel = world.CreateGameObject("old");
    GameObject& runner = Sphere("runner", {0, 0, 0}, 0.5f);
    GameObject& oldPickup = Sphere("oldpickup", {0, 0, 0}, 0.5f, true);
    runner.GetTransform().SetParent(&oldLevel.GetTransform());
    oldPickup.GetTransform().SetParent(&oldLevel.GetTransform());
    Listen(runner);
    Listen(oldPickup);
    Step();
    ASSERT_THAT(TakeEvents(), ElementsAre("runner enter oldpickup", "oldpickup enter runner"));

    // Marks the parent alone; the runner and the old pickup must drop out as its children.
    world.Destroy(oldLevel);
    // Lies exactly where the two marked spheres are, so it would pair with the runner and the old
    // pickup if either still took part.
    GameObject& newPickup = Sphere("newpickup", {0, 0, 0}, 0.5f, true);
    Listen(newPickup);
    // One frame that runs a physics step while the old level is only marked.
    world.Step(world.Time().FixedDeltaTime);
    EXPECT_THAT(TakeEvents(), IsEmpty());
    EXPECT_EQ(physics.OverlapCount(), 0);
    RaycastHit hit;
    // The ray starts at y = 5 and would meet all three spheres at the same distance, 4.5, so the
    // name of the hit shows whether the marked ones were skipped. ASSERT, since hit is read next.
    ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10, AllLayers, &hit));
    EXPECT_EQ(hit.Collider->GetGameObject().GetName(), "newpickup") << "not the older, marked ones";

    // A marked component alone leaves too; a ray still finds the live ones.
    GameObject& car = Box("car", {0, 0, 3}, glm::vec3(1.0f));
    Listen(car);
    Step();
    // The box would now span z from 0 to 1 and cut into the new pickup, which reaches 0.5; the
    // missing enter is due to the marked collider.
    car.GetTransform().SetPosition({0, 0, 0.5f});
    world.Destroy(*car.GetComponent<Collider>());
    Step();
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

// At the step the shapes overlap just as they did before. Comparing the old and new overlaps alone
// would find no change, so the switch itself has to end the old pair.
TEST_F(Trigger, OffAndOnBetweenStepsEntersAgain) {
    GameObject& zone = Sphere("zone", {0, 0, 0}, 1.0f, true);
    GameObject& car = Sphere("car", {0.5f, 0, 0}, 0.5f);
    Listen(zone);
    Step();
    TakeEvents();
    car.SetActive(false);
    car.SetActive(true);
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("zone enter car"));
}

// Handlers that change the scene: the rest of the delivery must not reach switched-off objects
// or crash on destroyed ones, and a throwing handler costs only its own call.
class SwitchOffOther : public Component {
    LS_OBJECT_INLINE(SwitchOffOther, Component, "Test.SwitchOffOther")
public:
    // Chooses how the other object goes: true destroys it on the spot, false deactivates it and
    // lets the test bring it back.
    bool Destroy = false;
    // Runs in the middle of a delivery, so the other object is already gone when the remaining
    // calls of this pair and of later pairs come up.
    void OnTriggerEnter(Collider& other) override {
        if (Destroy)
            GetWorld().DestroyImmediate(other.GetGameObject());
        else
            other.GetGameObject().SetActive(false);
    }
};

class ThrowsOnEnter : public Component {
    LS_OBJECT_INLINE(ThrowsOnEnter, Component, "Test.ThrowsOnEnter")
public:
    // Left unset by the test; using it in the handler is what throws.
    Ref<GameObject> Missing;
    void OnTriggerEnter(Collider&) override { Missing->SetActive(false); }
};

// All three objects overlap one another: pickup and other are 0.8 apart with radii of 0.5, and
// both lie in the light's box. That makes three pairs, and the light's handler spoils each of them
// by removing pickup, then other.
TEST_F(Trigger, HandlerSwitchingOffTheOtherStopsThePair) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        GameObject& light = Box("light", {0, 0, 0}, glm::vec3(2.0f), true);
        GameObject& pickup = Sphere("pickup", {0, 0, 0.4f}, 0.5f, true);
        GameObject& other = Sphere("other", {0, 0, -0.4f}, 0.5f);
        // Added before the recorder, so that it acts first and the light's own recorder shows
        // whether the delivery stops within one object too.
        light.AddComponent<SwitchOffOther>().Destroy = destroy;
        Listen(light);
        Listen(pickup);
        Listen(other);
        Step();
        // light meets pickup first (older pair): pickup is gone before it hears anything; the
        // light's own recorder, after the switch-off, does not hear it either.
        EXPECT_THAT(TakeEvents(), ElementsAre()) << "pairs with the switched-off objects";
        EXPECT_EQ(physics.OverlapCount(), 0);
        // After the destroying pass, pickup and other refer to objects that no longer exist; just
        // the light is left to remove.
        if (!destroy) {
            pickup.SetActive(true);
            other.SetActive(true);
            // Without this the handler would cut the three pairs short again; now both sides of
            // each are heard, in creation order.
            light.GetComponent<SwitchOffOther>()->SetEnabled(false);
            Step();
            EXPECT_THAT(TakeEvents(), ElementsAre("light enter pickup", "pickup enter light",
                                                  "light enter other", "other enter light",
                                                  "pickup enter other", "other enter pickup"));
            world.DestroyImmediate(pickup);
            world.DestroyImmediate(other);
        }
        world.DestroyImmediate(light);
        Step();
    }
}

TEST_F(Trigger, ThrowingHandlerIsLoggedAndOthersStillHear) {
    LogCapture log;
    GameObject& runner = Sphere("runner", {0, 0, 0}, 0.5f, true);
    // Comes before the recorder on the same object, so the recorded line proves that the throw did
    // not end the delivery. The car has no recorder, hence a single line.
    runner.AddComponent<ThrowsOnEnter>();
    Listen(runner);
    Box("car", {0.5f, 0, 0}, glm::vec3(1.0f));
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("runner enter car"));
    // Exactly one error, naming the callback that threw.
    EXPECT_EQ(log.Count(LogLevel::Error, "OnTriggerEnter"), 1);
}

class SelfDestruct : public Component {
    LS_OBJECT_INLINE(SelfDestruct, Component, "Test.SelfDestruct")
public:
    // Destroys the object whose handler is still running, so the delivery must not go back to this
    // component or its object once the call returns.
    void OnTriggerEnter(Collider&) override { GetWorld().DestroyImmediate(GetGameObject()); }
};

TEST_F(Trigger, HandlerDestroyingItsOwnObject) {
    GameObject& pickup = Sphere("pickup", {0, 0, 0}, 0.5f, true);
    pickup.AddComponent<SelfDestruct>();
    Listen(pickup);
    GameObject& runner = Sphere("runner", {0.2f, 0, 0}, 0.5f);
    Listen(runner);
    Step();
    // pickup (older) hears first and is gone: nobody else hears the pair.
    EXPECT_THAT(TakeEvents(), IsEmpty());
    // Moving out of reach would normally bring an exit, but the pair ended with the pickup and the
    // runner must hear nothing.
    runner.GetTransform().SetPosition({9, 0, 0});
    Step();
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

// Trigger events come in the physics phase: after the FixedUpdate of the step that moved into
// the volume, before Update.
class StepInto : public Component {
    LS_OBJECT_INLINE(StepInto, Component, "Test.StepInto")
public:
    // Not owned. It has to be set before the first frame, as the callbacks use it without a check.
    std::vector<std::string>* Events = nullptr;
    void FixedUpdate() override {
        Events->push_back("fixed");
        // Moves the transform directly, with no Rigidbody involved, and the overlap test of the
        // same step must already see it.
        GetTransform().SetPosition({0, 0, 0});
    }
    void Update() override { Events->push_back("update"); }
    void OnTriggerEnter(Collider&) override { Events->push_back("enter"); }
};

TEST_F(Trigger, EventsComeInThePhysicsPhase) {
    Sphere("zone", {0, 0, 0}, 1.0f, true);
    GameObject& runner = Sphere("runner", {10, 0, 0}, 0.5f);
    // Points at the fixture's own list, so that TakeEvents returns these entries in the order they
    // were made and empties the list between the frames.
    runner.AddComponent<StepInto>().Events = &events;
    Step(); // Start runs after the fixed steps: the first frame has no FixedUpdate
    EXPECT_THAT(TakeEvents(), ElementsAre("update"));
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("fixed", "enter", "update"));
}

// Components must work in a world that has no PhysicsWorld: nothing moves, rays miss, and the log
// is not flooded by three objects over two frames.
TEST(TriggerWithoutSystem, CollidersDoNothingAndSayItOnce) {
    LogCapture log;
    World world;
    for (int i = 0; i < 3; ++i) {
        GameObject& go = world.CreateGameObject(Str("c", i));
        go.AddComponent<SphereCollider>().IsTrigger = true;
        go.AddComponent<Rigidbody>().MovePosition({1, 2, 3});
    }
    world.Step(0.02f);
    world.Step(0.02f);
    // The spheres sit at the origin, right on the path of this ray, so the miss comes from the
    // absent system and not from the aim.
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10));
    // An upper bound, so no warning at all passes as well.
    EXPECT_LE(log.Count(LogLevel::Warning, "PhysicsWorld"), 1);
    // The requested move to (1, 2, 3) was not applied, as no physics step ran to carry it out.
    EXPECT_EQ(world.FindByPath("c0")->GetTransform().GetPosition(), glm::vec3(0.0f));
}

// Type and field names are looked up as strings, so renaming or removing a listed one fails here,
// while adding a new field does not.
TEST(PhysicsTypes, ContentNamesAndFields) {
    struct Expect {
        const char* Type;
        std::vector<const char*> Fields;
    };
    const Expect expected[] = {
        {"BoxCollider", {"IsTrigger", "Center", "Size"}},
        {"SphereCollider", {"IsTrigger", "Center", "Radius"}},
        {"CapsuleCollider", {"IsTrigger", "Center", "Radius", "Height", "Direction"}},
        {"Rigidbody", {"IsKinematic"}},
    };
    // Has to come before the lookups, so the test does not depend on another one having registered
    // the types.
    RegisterPhysicsTypes();
    for (const Expect& e : expected) {
        const TypeInfo* type = TypeRegistry::Global().Find(e.Type);
        // ASSERT, because the checks after it go through the pointer.
        ASSERT_NE(type, nullptr) << e.Type;
        EXPECT_TRUE(type->Create) << e.Type;
        for (const char* f : e.Fields)
            EXPECT_NE(type->FindField(f), nullptr) << e.Type << "." << f;
    }
}

} // namespace
} // namespace ls::test
