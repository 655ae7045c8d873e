// FindFirstActive / FindAllActive answer from a registry; they must agree with a plain walk of
// the scene in order, whatever happened to the scene before.
#include "platform/scene/world.hpp"
#include "scene_fixture.hpp"

namespace {

using namespace scene_test;
using FindActive = SceneTest;

// These component types add no behaviour, since only their place in the class tree matters: a
// search for Base must also return Derived, a search for Derived must not return a plain Base, and
// Other matches neither.
class Base : public ls::Component {
    LS_OBJECT_INLINE(Base, ls::Component, "SceneTestBase")
};
class Derived : public Base {
    LS_OBJECT_INLINE(Derived, Base, "SceneTestDerived")
};
class Other : public ls::Component {
    LS_OBJECT_INLINE(Other, ls::Component, "SceneTestOther")
};

// The reference answer: roots in order, depth first, components in order.
template <class T> void Walk(const ls::GameObject& go, std::vector<T*>& out) {
    // An object's own matches go in before those of its children. An inactive object does not end
    // the walk; each component is asked for its own state instead.
    for (const auto& c : go.Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsActiveAndEnabled()) out.push_back(t);
    for (ls::Transform* child : go.GetTransform().Children())
        Walk(child->GetGameObject(), out);
}
template <class T> std::vector<T*> Walk(const ls::World& world) {
    std::vector<T*> out;
    for (const ls::GameObject* root : world.Roots())
        Walk(*root, out);
    return out;
}

TEST_F(FindActive, FindsSubtypesInSceneOrderAndSkipsInactive) {
    Make("A").AddComponent<Other>();
    ls::GameObject& b = Make("B");
    b.SetActive(false);
    auto& inactiveBase = b.AddComponent<Base>();
    auto& derived = Make("C").AddComponent<Derived>();

    // B comes earlier in the scene but is switched off, so the first Base is the Derived on C. A
    // holds only an Other, which must not match.
    EXPECT_EQ(world.FindFirstActive<Base>(), &derived);
    EXPECT_EQ(world.FindFirstActive<Derived>(), &derived);
    b.SetActive(true);
    EXPECT_EQ(world.FindFirstActive<Base>(), &inactiveBase);
    EXPECT_EQ(world.FindFirstActive<Derived>(), &derived);
    // Disabling the component alone must have the same effect as switching off its object did
    // above.
    inactiveBase.SetEnabled(false);
    EXPECT_EQ(world.FindFirstActive<Base>(), &derived);
}

TEST_F(FindActive, AParentComesBeforeItsChildrenWhateverTheComponentIndex) {
    ls::GameObject& parent = Make("Parent");
    parent.AddComponent<Other>();
    parent.AddComponent<Other>();
    auto& parentBase = parent.AddComponent<Base>();                // component index 3
    auto& childBase = Make("Child", &parent).AddComponent<Base>(); // index 1 of sibling 0
    // The Transform takes index 0 and the two Others 1 and 2, which puts parentBase at 3.
    // Comparing bare indexes would put the child first, as its 0 and 1 are both below 3.
    EXPECT_EQ(world.FindFirstActive<Base>(), &parentBase);
    EXPECT_EQ(world.FindAllActive<Base>(), (std::vector<Base*>{&parentBase, &childBase}));
}

// Random scenes and random changes; after every change the registry must give what the walk
// gives.
TEST_F(FindActive, AgreesWithAWalkInSceneOrder) {
    QuietConsole quiet; // refused re-parentings (cycles) log errors
    // The fixed seed repeats the same sequence in each run, so the round and step in a failure
    // message can be reached again.
    ls::Random rng(2024);
    // A Ref tests false once its object is gone. Dead entries stay in the list until the round
    // ends, which also keeps the names built from its size distinct.
    std::vector<ls::Ref<ls::GameObject>> objects;

    auto pickObject = [&]() -> ls::GameObject* {
        std::vector<ls::GameObject*> live;
        for (auto& o : objects)
            if (o) live.push_back(o.Get());
        return live.empty() ? nullptr : live[size_t(rng.Range(0, int(live.size())))];
    };
    auto pickComponent = [&]() -> ls::Component* {
        ls::GameObject* go = pickObject();
        if (!go || go->Components().size() < 2) return nullptr; // never the Transform
        // Starts at 1 because index 0 is the Transform; the upper bound is exclusive, so three
        // components give 1 or 2.
        return go->Components()[size_t(rng.Range(1, int(go->Components().size())))].get();
    };
    auto addComponent = [&](ls::GameObject& go) {
        switch (rng.Range(0, 3)) {
        case 0:
            go.AddComponent<Base>();
            break;
        case 1:
            go.AddComponent<Derived>();
            break;
        default:
            go.AddComponent<Other>();
            break;
        }
    };
    auto makeObject = [&] {
        // One object in three becomes a root, as does the first of a round, when pickObject finds
        // nothing live and returns null.
        ls::GameObject* parent = rng.Range(0, 3) == 0 ? nullptr : pickObject();
        ls::GameObject& go = Make("o" + std::to_string(objects.size()), parent);
        if (rng.Range(0, 4) == 0) go.SetActive(false);
        for (int n = rng.Range(0, 4); n > 0; --n)
            addComponent(go);
        objects.emplace_back(go);
    };

    for (int round = 0; round < 30; ++round) {
        // The same world serves all 30 rounds, so the registry must also come through an unload
        // without keeping old entries.
        world.UnloadScene();
        objects.clear();
        for (int i = 0; i < 25; ++i)
            makeObject();
        for (int step = 0; step < 150; ++step) {
            int op = rng.Range(0, 10);
            ls::GameObject* go = pickObject();
            // Picked apart from go, so it may sit on another object. Both pointers are used for
            // one operation at most and picked anew in the next step, as that operation may
            // destroy them.
            ls::Component* c = pickComponent();
            switch (op) {
            case 0:
                makeObject();
                break;
            case 1:
                if (go) go->SetActive(!go->ActiveSelf());
                break;
            case 2:
                if (c) c->SetEnabled(!c->IsEnabled());
                break;
            case 3:
                // A non-null go means that something is live, so the inner pickObject cannot
                // return null. It may return go itself or one of its descendants, and such a move
                // is refused.
                if (go)
                    go->GetTransform().SetParent(
                        rng.Range(0, 4) == 0 ? nullptr : &pickObject()->GetTransform());
                break;
            case 4:
                if (go) addComponent(*go);
                break;
            case 5:
                // No frame runs between this call and the comparison below, so the two answers
                // must agree even right after a Destroy.
                if (go) world.Destroy(*go);
                break;
            case 6:
                if (rng.Range(0, 3) == 0 && go)
                    world.DestroyImmediate(*go);
                else if (c)
                    world.DestroyImmediate(*c);
                break;
            case 7:
                if (c) world.Destroy(*c);
                break;
            default:
                // Operations 8 and 9 land here, so about one step in five runs a frame and the
                // other changes pile up in between.
                Frame();
                break;
            }
            SCOPED_TRACE(::testing::Message()
                         << "round " << round << " step " << step << " op " << op);
            std::vector<Base*> bases = Walk<Base>(world);
            std::vector<Derived*> deriveds = Walk<Derived>(world);
            std::vector<Other*> others = Walk<Other>(world);
            // ASSERT ends the test at the first mismatch, so the trace names the very operation
            // that caused it.
            ASSERT_EQ(world.FindFirstActive<Base>(), bases.empty() ? nullptr : bases[0]);
            ASSERT_EQ(world.FindFirstActive<Derived>(), deriveds.empty() ? nullptr : deriveds[0]);
            ASSERT_EQ(world.FindFirstActive<Other>(), others.empty() ? nullptr : others[0]);
            // The full list checks order as well as content, and asking for Base covers the
            // Derived components too.
            ASSERT_EQ(world.FindAllActive<Base>(), bases);
        }
    }
}

} // namespace
