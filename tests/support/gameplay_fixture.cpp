/*
 * Sets up a small game from templates written in a test or from a content directory. Both
 * constructors register the types, fill the content library, report its errors and end in Build,
 * which makes the world and the three managers. No level is loaded here; that happens in the first
 * frame. The animator recorder, the active content and the console switch are global, so only one
 * fixture may live at a time.
 */
#include "support/gameplay_fixture.hpp"

LS_DEFINE_OBJECT(lstest::EventLog)

namespace lstest {

// The list keeps the order of `levels`: {"a", "b"} gives [{"template": "a"}, {"template": "b"}].
Json GameplayFixture::Config(const std::vector<std::string>& levels) {
    Json prefabs = Json::array();
    for (const auto& name : levels)
        prefabs.push_back({{"template", name}});
    return {{"type", "GameConfig"},
            {"name", "GameConfig"},
            {"fields",
             {{"Levels", {{"LevelsPrefabs", prefabs}}},
              {"Gameplay", {{"Human", {{"MaxSpeed", 10}, {"AccelearationRate", 5}}}}}}}};
}

Json GameplayFixture::Level(std::string name, Json children) {
    return {{"name", std::move(name)},
            {"components", Json::array({{{"type", "Level"}}})},
            {"children", std::move(children)}};
}

GameplayFixture::GameplayFixture(const std::vector<std::pair<std::string, Json>>& templates,
                                 const Json& config) {
    RegisterAllTypes();
    for (const auto& [name, root] : templates)
        if (!content.AddTemplate(name, root, name + ".json")) ADD_FAILURE() << "template " << name;
    if (!content.AddAssets(config, "config.json")) ADD_FAILURE() << "config";
    for (const auto& e : content.Errors())
        ADD_FAILURE() << e.ToString();
    Build();
}

GameplayFixture::GameplayFixture(const std::filesystem::path& directory,
                                 const std::vector<std::string>& mustLoad) {
    RegisterAllTypes();
    ls::AudioClip::SetContentRoot(directory);
    content.Load(directory);
    // rfind(prefix, 0) == 0 tests whether the file's path starts with the prefix. An empty
    // `mustLoad` lets every error pass, and an empty prefix matches every file.
    for (const auto& e : content.Errors())
        for (const auto& prefix : mustLoad)
            if (e.File.rfind(prefix, 0) == 0) ADD_FAILURE() << e.ToString();
    Build();
}

void GameplayFixture::Build() {
    ls::Log::SetConsoleEnabled(false);
    ls::SetActiveContent(&content);
    world = HeadlessWorld(&content);
    // The recorder holds `this`, so the destructor must take it out. Kinds other than "trigger"
    // are dropped.
    ls::Animator::SetRecorder(
        [this](const ls::Animator& a, std::string_view kind, std::string_view name, bool) {
            if (kind == "trigger") Triggers.push_back(std::string(name));
        });
    ls::GameObject& managers = world->CreateGameObject("Managers");
    game = &world->CreateGameObject("GameManager", &managers.GetTransform())
                .AddComponent<BrindleSDK::GameManager>();
    levels = &world->CreateGameObject("LevelManager", &managers.GetTransform())
                  .AddComponent<LevelManager>();
    storage = &world->CreateGameObject("StorageManager", &managers.GetTransform())
                   .AddComponent<StorageManager>();
}

GameplayFixture::~GameplayFixture() {
    // The recorder goes first, so nothing an animator does during teardown reaches this object;
    // the world goes before the content it was built from.
    ls::Animator::SetRecorder(nullptr);
    world.reset();
    ls::SetActiveContent(nullptr);
    ls::Log::SetConsoleEnabled(true);
}

} // namespace lstest
