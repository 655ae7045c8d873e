// A failing callback is logged and the frame goes on; Event<Args...> raise rules.
#include <utility>

#include "scene_fixture.hpp"

namespace {

using namespace scene_test;
using GuardedCalls = SceneTest;

class Chaser : public ls::Component {
    LS_OBJECT_INLINE(Chaser, ls::Component, "SceneTestChaser")
public:
    ls::Ref<ls::Transform> Target;
    int Updates = 0, LateUpdates = 0;
    void Update() override {
        ++Updates;
        GetTransform().SetPosition(Target->GetPosition());
    }
    void LateUpdate() override { ++LateUpdates; }
};

class Thrower : public ls::Component {
    LS_OBJECT_INLINE(Thrower, ls::Component, "SceneTestThrower")
public:
    void Start() override { throw 42; } // not even a std::exception
};

TEST_F(GuardedCalls, EmptyRefInUpdateLogsTheObjectAndComponentAndTheFrameGoesOn) {
    ls::LogCapture log;
    QuietConsole quiet;
    auto& chaser = Make("Chaser").AddComponent<Chaser>();
    chaser.Target.SetDebugName("Target");
    auto& after = Make("After").AddComponent<Recorder>();
    Frame(2);

    EXPECT_EQ(chaser.Updates, 2);
    EXPECT_EQ(chaser.LateUpdates, 2); // only the failing call was cut short
    EXPECT_EQ(Lines({":Update"}), (std::vector<std::string>{"After:Update", "After:Update"}));
    // The same call failing every frame is said once, then counted.
    ASSERT_EQ(log.Count(ls::LogLevel::Error), 1);
    EXPECT_EQ(ls::RepeatedCallbackErrors(&chaser, "Update"), 1);
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find("Update"), std::string::npos) << line;
    EXPECT_NE(line.find("SceneTestChaser"), std::string::npos) << line;
    EXPECT_NE(line.find("'Chaser'"), std::string::npos) << line;
    EXPECT_NE(line.find("'Target'"), std::string::npos) << line;

    // A reference whose target died reads empty the same way.
    ls::GameObject& goal = Make("Goal");
    chaser.Target = &goal.GetTransform();
    Frame();
    EXPECT_EQ(ls::RepeatedCallbackErrors(&chaser, "Update"), 1);
    world.DestroyImmediate(goal);
    EXPECT_FALSE(chaser.Target);
    EXPECT_EQ(chaser.Target.Get(), nullptr);
    Frame(58);
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 1);
    EXPECT_EQ(ls::RepeatedCallbackErrors(&chaser, "Update"), 59);
    EXPECT_EQ(after.HasStarted(), true);

    // Another callback of the same component, or another object, is logged on its own.
    auto& second = Make("Second").AddComponent<Chaser>();
    Frame();
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 2);
    EXPECT_EQ(ls::RepeatedCallbackErrors(&second, "Update"), 0);

    // The count is told once the objects are gone, and a new object starts afresh.
    world.DestroyImmediate(chaser.GetGameObject());
    world.DestroyImmediate(second.GetGameObject());
    for (int i = 0; i < 70; ++i) // enough new failures to make the list forget the dead
        Make(ls::Str("Chaser", i)).AddComponent<Chaser>();
    Frame();
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 72);
    EXPECT_EQ(log.Count(ls::LogLevel::Warning, "failed 60 more times"), 1);
}

TEST_F(GuardedCalls, AnyThrownValueIsCaught) {
    ls::LogCapture log;
    QuietConsole quiet;
    Make("Bad").AddComponent<Thrower>();
    Make("Good").AddComponent<Recorder>();
    Frame();
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "Start of SceneTestThrower on 'Bad'"), 1);
    EXPECT_EQ(Lines({":Start", ":Update"}),
              (std::vector<std::string>{"Good:Start", "Good:Update"}));
}

class Listener : public ls::Component {
    LS_OBJECT_INLINE(Listener, ls::Component, "SceneTestListener")
public:
    std::string Tag;
    std::vector<std::string>* Heard = nullptr;
    std::function<void()> Then;
    ls::Ref<ls::Transform> Missing;
    void OnValue(int value) {
        Heard->push_back(Tag + std::to_string(value));
        if (Then) Then();
    }
    void Other(int) { Heard->push_back(Tag + "-other"); }
    void UsesMissing(int) { Missing->GetPosition(); }
    void Throws(int) { throw std::runtime_error("boom"); }
};

class EventsFixture : public SceneTest {
protected:
    Listener& Add(const std::string& tag) {
        auto& l = Make(tag).AddComponent<Listener>();
        l.Tag = tag;
        l.Heard = &heard;
        return l;
    }
    std::vector<std::string> RaiseAndTake(int value) {
        heard.clear();
        event.Raise(value);
        return heard;
    }
    ls::Event<int> event;
    std::vector<std::string> heard;
};
using Event = EventsFixture;
using Strings = std::vector<std::string>;

// The function named at compile time (Subscribe<&C::F>) and through a pointer are one handler.
TEST_F(Event, UnsubscribeRemovesTheMostRecentEqualHandler) {
    Listener& a = Add("a");
    Listener& b = Add("b");
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe<&Listener::OnValue>(&b);
    event.Subscribe<&Listener::OnValue>(&a); // twice: runs twice
    event.Subscribe(&a, &Listener::Other);
    EXPECT_EQ(RaiseAndTake(1), (Strings{"a1", "b1", "a1", "a-other"}));

    event.Unsubscribe(&a, &Listener::OnValue);
    EXPECT_EQ(RaiseAndTake(2), (Strings{"a2", "b2", "a-other"}));
    event.Unsubscribe(&b, &Listener::Other); // never subscribed: ignored
    event.Unsubscribe<&Listener::OnValue>(&a);
    event.Unsubscribe(&a, &Listener::OnValue);
    EXPECT_EQ(RaiseAndTake(3), (Strings{"b3", "a-other"}));
    event.Unsubscribe<&Listener::Other>(&a);
    event.Unsubscribe(&b, &Listener::OnValue);
    EXPECT_EQ(event.Count(), 0u);

    // A target that is no Object.
    struct Plain {
        std::vector<std::string>* Heard;
        void OnValue(int v) { Heard->push_back("plain" + std::to_string(v)); }
    } plain{&heard};
    event.Subscribe<&Plain::OnValue>(&plain);
    event.Subscribe(&plain, &Plain::OnValue);
    EXPECT_EQ(RaiseAndTake(4), (Strings{"plain4", "plain4"}));
    event.Unsubscribe<&Plain::OnValue>(&plain);
    event.Unsubscribe(&plain, &Plain::OnValue);
    EXPECT_EQ(event.Count(), 0u);
}

TEST_F(Event, ARaiseUsesTheListAsItStoodWhenItBegan) {
    Listener& a = Add("a");
    Listener& b = Add("b");
    Listener& c = Add("c");
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);
    a.Then = [&] {
        event.Subscribe(&c, &Listener::OnValue);   // joins from the next raise
        event.Unsubscribe(&b, &Listener::OnValue); // still heard this time
        a.Then = nullptr;
    };
    EXPECT_EQ(RaiseAndTake(1), (Strings{"a1", "b1"}));
    EXPECT_EQ(RaiseAndTake(2), (Strings{"a2", "c2"}));

    // Clearing from inside a raise finishes the raise and leaves the event empty.
    c.Then = [&] { event.Clear(); };
    EXPECT_EQ(RaiseAndTake(3), (Strings{"a3", "c3"}));
    EXPECT_EQ(event.Count(), 0u);
    EXPECT_TRUE(RaiseAndTake(4).empty());
}

TEST_F(Event, DeadHandlersAreSkippedAndFailuresLoggedWhileTheRaiseGoesOn) {
    ls::LogCapture log;
    QuietConsole quiet;
    Listener& a = Add("a");
    Listener& doomed = Add("doomed");
    Listener& b = Add("b");
    event.Subscribe(&a, &Listener::UsesMissing);
    event.Subscribe(&doomed, &Listener::OnValue);
    event.Subscribe(&b, &Listener::Throws);
    event.Subscribe(&b, &Listener::OnValue);
    // The same, named at compile time.
    event.Subscribe<&Listener::UsesMissing>(&a);
    event.Subscribe<&Listener::OnValue>(&doomed);
    event.Subscribe<&Listener::Throws>(&b);
    event.Subscribe<&Listener::OnValue>(&b);
    world.DestroyImmediate(doomed.GetGameObject());

    EXPECT_EQ(RaiseAndTake(1), (Strings{"b1", "b1"}));
    // Each failure is said once, and its repeat counted.
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 2);
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "event handler of SceneTestListener on 'a'"), 1);
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "on 'b': boom"), 1);
    EXPECT_EQ(ls::RepeatedCallbackErrors(&a, "event handler"), 1);
    EXPECT_EQ(ls::RepeatedCallbackErrors(&b, "event handler"), 1);
}

// Handlers of one named function in a row are walked together; the rules hold inside the row.
TEST_F(Event, ARowOfOneNamedFunctionKeepsEveryRule) {
    ls::LogCapture log;
    QuietConsole quiet;
    Listener& a = Add("a");
    Listener& b = Add("b");
    Listener& doomed = Add("doomed");
    Listener& c = Add("c");
    Listener& d = Add("d");
    for (Listener* l : {&a, &b, &doomed, &c})
        event.Subscribe<&Listener::OnValue>(l);
    event.Subscribe(&d, &Listener::OnValue); // the pointer form ends the row
    event.Subscribe<&Listener::OnValue>(&a);
    b.Then = [] { throw std::runtime_error("boom"); };
    world.DestroyImmediate(doomed.GetGameObject());

    EXPECT_EQ(RaiseAndTake(1), (Strings{"a1", "b1", "c1", "d1", "a1"}));
    EXPECT_EQ(RaiseAndTake(2), (Strings{"a2", "b2", "c2", "d2", "a2"}));
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "on 'b': boom"), 1);
    EXPECT_EQ(ls::RepeatedCallbackErrors(&b, "event handler"), 1);

    // Changed from inside the row: the raise goes on with the row as it was.
    b.Then = nullptr;
    a.Then = [&] {
        event.Unsubscribe<&Listener::OnValue>(&c);
        event.Subscribe<&Listener::OnValue>(&d); // joins the last row from the next raise
        a.Then = nullptr;
    };
    EXPECT_EQ(RaiseAndTake(3), (Strings{"a3", "b3", "c3", "d3", "a3"}));
    EXPECT_EQ(RaiseAndTake(4), (Strings{"a4", "b4", "d4", "a4", "d4"}));
    event.Unsubscribe(&d, &Listener::OnValue); // the most recent: the named one
    event.Unsubscribe<&Listener::OnValue>(&b);
    EXPECT_EQ(RaiseAndTake(5), (Strings{"a5", "d5", "a5"}));

    // A raise from inside a handler, after a change, walks the changed list.
    bool once = true;
    a.Then = [&] {
        if (!std::exchange(once, false)) return;
        event.Unsubscribe(&d, &Listener::OnValue);
        event.Raise(6);
    };
    EXPECT_EQ(RaiseAndTake(6), (Strings{"a6", "a6", "a6", "d6", "a6"}));
    a.Then = nullptr;
    EXPECT_EQ(RaiseAndTake(7), (Strings{"a7", "a7"}));
}

// However the rows fall as handlers are added one by one, each is heard once, in order.
TEST_F(Event, EveryHandlerIsHeardOnceInOrderHoweverRowsFall) {
    // n: named OnValue, o: named Other, p: OnValue through a pointer.
    const std::string pattern = "nnpnnnonnnnpponnnnnnnnnnoon";
    std::vector<Listener*> listeners;
    Strings expected;
    for (size_t i = 0; i < pattern.size(); ++i) {
        Listener& l = Add("l" + std::to_string(i));
        if (pattern[i] == 'n') event.Subscribe<&Listener::OnValue>(&l);
        if (pattern[i] == 'o') event.Subscribe<&Listener::Other>(&l);
        if (pattern[i] == 'p') event.Subscribe(&l, &Listener::OnValue);
        expected.push_back(l.Tag + (pattern[i] == 'o' ? "-other" : "7"));
        ASSERT_EQ(RaiseAndTake(7), expected) << "after " << i + 1 << " handlers";
    }
}

} // namespace
