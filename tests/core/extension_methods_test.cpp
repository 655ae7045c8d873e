// ExtensionMethods: the descendant search order of FindDeepChild, its typed form and ToInt.
#include <gtest/gtest.h>

#include "core/extension_methods.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/world.hpp"

namespace {

using ls::Component;
using ls::GameObject;
using ls::Log;
using ls::LogLevel;
using ls::Ref;
using ls::Transform;
using ls::World;

class Marker : public Component {
    LS_OBJECT_INLINE(Marker, Component, "ExtensionTestMarker")
};

// root
//   a            b, x, dup
//     b          target
//       target
//     x          (Marker)
//     dup
//   c (inactive)
//     target
//     hidden
//   dup
class FindDeepChildTest : public ::testing::Test {
protected:
    FindDeepChildTest() {
        GameObject& rootGo = Node("root", nullptr);
        root = &rootGo.GetTransform();
        GameObject& a = Node("a", &rootGo);
        GameObject& b = Node("b", &a);
        Node("target", &b);
        Node("x", &a).AddComponent<Marker>();
        Node("dup", &a);
        GameObject& c = Node("c", &rootGo);
        c.SetActive(false);
        Node("target", &c);
        Node("hidden", &c);
        Node("dup", &rootGo);
    }
    GameObject& Node(const std::string& name, GameObject* parent) {
        return world.CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    Transform* At(const char* path) { return &world.FindByPath(path)->GetTransform(); }

    World world;
    Transform* root = nullptr;
};
using FindDeepChild = FindDeepChildTest;

TEST_F(FindDeepChild, SearchesChildrenFirstThenEachSubtreeInOrder) {
    struct Case {
        const char* name;
        const char* expected; // path from the scene roots, or null for empty
    };
    const Case cases[] = {
        {"a", "root/a"},
        {"x", "root/a/x"},
        {"dup", "root/dup"},           // a direct child beats a grandchild under an earlier sibling
        {"target", "root/a/b/target"}, // depth first by subtree: not the shallower c/target
        {"hidden", "root/c/hidden"},   // inactive objects are searched
        {"root", nullptr},             // the parent itself is never compared
        {"Target", nullptr},           // exact, case-sensitive
        {"nothing", nullptr},
    };
    ls::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Transform> found = ExtensionMethods::FindDeepChild(root, c.name);
        EXPECT_EQ(found.Get(), c.expected ? At(c.expected) : nullptr);
    }
    EXPECT_FALSE(ExtensionMethods::FindDeepChild(nullptr, "a"));
    EXPECT_TRUE(log.Lines().empty()); // the plain form logs nothing
}

TEST_F(FindDeepChild, TypedFormReturnsTheComponentOrLogs) {
    ls::LogCapture log;
    ls::Log::SetConsoleEnabled(false);
    Ref<Marker> marker = ExtensionMethods::FindDeepChild<Marker>(root, "x");
    EXPECT_EQ(marker.Get(), At("root/a/x")->GetGameObject().GetComponent<Marker>());
    EXPECT_EQ(ExtensionMethods::FindDeepChild<GameObject>(root, "x").Get(),
              &At("root/a/x")->GetGameObject());
    EXPECT_EQ(ExtensionMethods::FindDeepChild<Transform>(root, "hidden").Get(),
              At("root/c/hidden"));
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_FALSE(ExtensionMethods::FindDeepChild<Marker>(root, "b")); // found, but no Marker
    EXPECT_FALSE(ExtensionMethods::FindDeepChild<Marker>(root, "nothing"));
    EXPECT_FALSE(ExtensionMethods::FindDeepChild<Marker>(root, "nothing")); // logs every time
    EXPECT_FALSE(ExtensionMethods::FindDeepChild<GameObject>(nullptr, "x"));
    ls::Log::SetConsoleEnabled(true);
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "FindDeepChild didn't find: 'b' in parent 'root'");
    EXPECT_EQ(log.Lines()[1].text, "FindDeepChild didn't find: 'nothing' in parent 'root'");
    EXPECT_EQ(log.Lines()[3].text, "FindDeepChild didn't find: 'x' in parent '(none)'");
}

TEST(ExtensionMethods, ToInt) {
    EXPECT_EQ(ExtensionMethods::ToInt(true), 1);
    EXPECT_EQ(ExtensionMethods::ToInt(false), 0);
}

} // namespace
