#pragma once
// A small World for the feedback tests: every runtime system in memory, the game's assets, and
// only the templates a test asks for (not the whole starting scene).

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio.hpp"
#include "platform/content/content.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/register/install.hpp"
#include "support/game_fixture.hpp"

namespace feedbacktest {

class FeedbackWorld {
public:
    FeedbackWorld() {
        ls::ContentLibrary& content = lstest::GameContent();
        ls::SetActiveContent(&content);
        world = lstest::HeadlessWorld(&content);
        world->GetSystem<ls::AudioSystem>()->SetRecorder(
            [this](const ls::AudioRecord& r) { sounds.push_back(r); });
    }
    ~FeedbackWorld() {
        world.reset();
        ls::SetActiveContent(nullptr);
    }

    ls::GameObject* Spawn(const std::string& templateName) {
        const ls::Template* t = lstest::GameContent().FindTemplate(templateName);
        if (!t) {
            ADD_FAILURE() << "no template " << templateName;
            return nullptr;
        }
        return ls::Instantiate(*world, *t);
    }
    ls::PreferenceStore& Prefs() { return world->GetSystem<ls::PrefsSystem>()->Store(); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            world->Step(dt);
    }
    void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(int(s / dt + 0.5f), dt); }
    // The clips that started on a source, in order ("Play music", "OneShot pop", "Stop music").
    std::vector<std::string> SoundsOn(const std::string& source) const {
        std::vector<std::string> out;
        for (const auto& r : sounds)
            if (r.Source == source) out.push_back(std::string(ls::ToString(r.What)) + " " + r.Clip);
        return out;
    }

    std::unique_ptr<ls::World> world;
    std::vector<ls::AudioRecord> sounds;
};

} // namespace feedbacktest
