#pragma once
// A bare World for the world-look tests: the runtime systems, no content unless a test adds it.

#include <memory>

#include <gtest/gtest.h>

#include "platform/register/install.hpp"
#include "platform/render/render_settings.hpp"
#include "support/game_fixture.hpp"
#include "world/color_schemes_container.hpp"

namespace worldtest {

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() {
        RegisterAllTypes();
        world = lstest::HeadlessWorld();
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            world->Step(dt);
    }

    template <class T> T& AddAsset(const char* name) {
        auto asset = std::make_unique<T>();
        asset->SetName(name);
        return static_cast<T&>(world->Assets().Add(std::move(asset)));
    }

    std::unique_ptr<ls::World> world;
};

} // namespace worldtest
