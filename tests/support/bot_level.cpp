/*
 * Builds the JSON for rival tests by extending the runner level rather than writing a new one.
 * BotLevel adds a path and a bot made by BotObject to the player's level, and BotConfig adds the
 * bots' speeds to the shared game config. The parts find each other by name: the bot refers to its
 * path by object name, and the config lists the template name under which BotGame registers the
 * level.
 */
#include "support/bot_level.hpp"

namespace lstest {

// References are paths from the level root, such as "Rival/skateboard", so `name` must be unique
// among the level's children and `path` must name an object with a Path.
Json BotObject(const std::string& name, const std::string& path) {
    auto ref = [](const std::string& p, const char* type) {
        return Json{{"ref", p}, {"type", type}};
    };
    return {{"name", name},
            {"tag", "bot"},
            {"components",
             Json::array({{{"type", "PathFollower"}},
                          {{"type", "Animator"}},
                          {{"type", "SphereCollider"}, {"IsTrigger", true}, {"Radius", 0.4}},
                          {{"type", "IOBots"},
                           {"DecellerationRate", 20},
                           {"Stopped", true},
                           {"PathSpline", ref(path, "Path")},
                           {"ModifierReferences",
                            {{"Skateboard", ref(name + "/skateboard", "GameObject")},
                             {"shoe", Json::array({ref(name + "/shoe_l", "GameObject"),
                                                   ref(name + "/shoe_r", "GameObject")})}}}}})},
            {"children", Json::array({{{"name", "skateboard"}, {"active", false}},
                                      {{"name", "shoe_l"}, {"active", false}},
                                      {{"name", "shoe_r"}, {"active", false}}})}};
}

Json BotConfig() {
    Json config = GameplayFixture::Config({"bots"});
    config["fields"]["Gameplay"]["IOBot"] = {{"MaxSpeed", kBotTop},
                                             {"AccelearationRate", kBotRate}};
    return config;
}

// The player's path stays 100 long at x = 0; only the bot's, at x = 2, takes the given length.
// Items of `extra` become direct children, where BotGame::Child can find them.
Json BotLevel(float botPathLength, Json extra) {
    Json level = RunnerLevel(100);
    level["children"].push_back(
        {{"name", "BotPath"},
         {"components",
          Json::array({{{"type", "Path"}, {"Points", {{2, 0, 0}, {2, 0, botPathLength}}}}})}});
    level["children"].push_back(BotObject("Rival", "BotPath"));
    for (auto& child : extra)
        level["children"].push_back(child);
    return level;
}

} // namespace lstest
