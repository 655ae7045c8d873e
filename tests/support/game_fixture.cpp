/*
 * Starts the shipped game, or a bare headless world, for tests. The content library is loaded once
 * and shared, while each fixture makes its own world, installs the systems, loads the assets into
 * it and then the scene. The active content is global state, set before the world exists and
 * cleared after it is gone.
 */
#include "support/game_fixture.hpp"

#include "core/first_run.hpp"

namespace lstest {

// The library is never deleted, so it stays valid until the program ends. Load errors are reported
// once, in whichever test calls this first.
ls::ContentLibrary& GameContent() {
    static ls::ContentLibrary* library = [] {
        RegisterAllTypes();
        ls::AudioClip::SetContentRoot(LASTSEAT_CONTENT_DIR);
        auto* lib = new ls::ContentLibrary();
        if (!lib->Load(LASTSEAT_CONTENT_DIR))
            for (const auto& e : lib->Errors())
                ADD_FAILURE() << e.ToString();
        return lib;
    }();
    return *library;
}

std::unique_ptr<ls::World> HeadlessWorld(ls::ContentLibrary* content) {
    auto world = std::make_unique<ls::World>();
    ls::PlatformSetup setup;
    setup.GatherRender = false;
    ls::InstallPlatformSystems(*world, std::move(setup));
    if (content) content->LoadAssets(*world);
    return world;
}

GameFixture::GameFixture(GameFixtureOptions options) {
    ls::ContentLibrary& content = GameContent();
    ls::SetActiveContent(&content);
    ls::WorldOptions worldOptions;
    worldOptions.Seed = options.Seed;
    world = std::make_unique<ls::World>(worldOptions);
    ls::PlatformSetup setup;
    setup.DataDirectory = options.DataDirectory;
    setup.Clock = options.Clock;
    setup.GatherRender = options.GatherRender;
    ls::InstallPlatformSystems(*world, std::move(setup));
    content.LoadAssets(*world);
    ui().SetWindowSize(720, 1280);
    const ls::Template* scene = content.FindTemplate(options.Scene);
    // The comma runs FirstRun::Decide before the scene loads and drops its result; LoadScene alone
    // decides the branch. ADD_FAILURE does not stop the constructor, so the test goes on without a
    // scene.
    if (!scene)
        ADD_FAILURE() << "no scene " << options.Scene;
    else if (FirstRun::Decide(), !ls::LoadScene(*world, *scene))
        ADD_FAILURE() << "scene " << options.Scene << " failed";
}

GameFixture::~GameFixture() {
    // Reset by hand, since as a member the world would otherwise be destroyed after the active
    // content was cleared.
    world.reset();
    ls::SetActiveContent(nullptr);
}

} // namespace lstest
