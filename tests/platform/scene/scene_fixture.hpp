#pragma once
// Shared by the scene tests: a World per test, a journal of lifecycle calls and the Recorder
// component that writes to it.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/scene.hpp"
#include "platform/scene/world.hpp"

namespace scene_test {

// Lines such as "A:Awake", in call order.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

inline void Note(std::string line) {
    Journal().push_back(std::move(line));
}

// The journal lines that end in one of the given hooks (":Start", ...), or all when none given.
inline std::vector<std::string> Lines(std::initializer_list<const char*> hooks = {}) {
    std::vector<std::string> out;
    for (const std::string& line : Journal()) {
        bool keep = hooks.size() == 0;
        for (const char* hook : hooks)
            if (line.size() > std::strlen(hook) && line.ends_with(hook)) keep = true;
        if (keep) out.push_back(line);
    }
    return out;
}

// Position of a line in the journal, or -1.
inline int At(const std::string& line) {
    const auto& lines = Journal();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return int(i);
    return -1;
}

// Writes "<label>:<Hook>" for every lifecycle call; the label defaults to the object's name.
// Optional actions let a test act from inside a callback.
class Recorder : public ls::Component {
    LS_OBJECT_INLINE(Recorder, ls::Component, "SceneTestRecorder")
public:
    explicit Recorder(std::string label = "") : m_label(std::move(label)) {}

    std::function<void(Recorder&)> OnAwake, OnStart, OnUpdate;

    void Awake() override { Hook("Awake", OnAwake); }
    void OnEnable() override { Note(Label() + ":OnEnable"); }
    void Start() override { Hook("Start", OnStart); }
    void Update() override { Hook("Update", OnUpdate); }
    void LateUpdate() override { Note(Label() + ":LateUpdate"); }
    void OnDisable() override { Note(Label() + ":OnDisable"); }
    void OnDestroy() override { Note(Label() + ":OnDestroy"); }

    std::string Label() const { return m_label.empty() ? std::string(GetName()) : m_label; }

private:
    void Hook(const char* hook, const std::function<void(Recorder&)>& action) {
        Note(Label() + ":" + hook);
        if (action) action(*this);
    }
    std::string m_label;
};

// Records the render phase, so tests can place end-of-frame work after it.
class RenderProbe : public ls::WorldSystem {
public:
    void OnRender(ls::World&) override { Note("render"); }
};

// Keeps expected error lines off the console for a scope.
struct QuietConsole {
    QuietConsole() { ls::Log::SetConsoleEnabled(false); }
    ~QuietConsole() { ls::Log::SetConsoleEnabled(true); }
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() { Journal().clear(); }
    ~SceneTest() override { Journal().clear(); }

    ls::GameObject& Make(const std::string& name, ls::GameObject* parent = nullptr) {
        return world.CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    // Steps one frame of 1/50 s.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i)
            world.Step(0.02f);
    }

    ls::World world;
};

} // namespace scene_test
