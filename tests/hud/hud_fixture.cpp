/*
 * Builds the JSON a HUD test game is made of: a reader for authored content, the HUD tuning, a
 * level around a path, a sound object and the asset list. HudGame hands HudConfig to the gameplay
 * fixture and registers the level and sound object as templates beside the HUD. The level is known
 * as "lvl" both in HudConfig and in HudGame's template list, so the two must change together.
 */
#include "hud/hud_fixture.hpp"

namespace hudtest {

Json ReadContent(const std::string& relative) {
    std::ifstream in(std::string(LASTSEAT_CONTENT_DIR) + "/" + relative);
    // A file that cannot be opened fails the test but does not stop it: the caller goes on with an
    // empty object.
    if (!in) {
        ADD_FAILURE() << "cannot read content/" << relative;
        return Json::object();
    }
    return Json::parse(in);
}

Json HudTuning() {
    return {{"PunchEase", "Linear"}, {"PunchTime", 0.2},  {"PunchScale", 1.2},
            {"Scale", 1.0},          {"ScaleTime", 0.25}, {"Tween", "OutBack"},
            {"MoveFactor", 90},      {"ToggleTime", 0.15}};
}

Json LevelWithPath(std::vector<std::vector<float>> points) {
    Json path = Json::array();
    for (const auto& p : points)
        path.push_back(p);
    Json level = lstest::GameplayFixture::Level(
        "lvl",
        Json::array({
            {{"name", "path"}, {"components", Json::array({{{"type", "Path"}, {"Points", path}}})}},
            {{"name", "Player"},
             {"components",
              Json::array(
                  {{{"type", "PathFollower"}, {"Path", {{"ref", "path"}}}, {"Follow", false}}})}},
        }));
    // Index 0 relies on Level() listing the component that owns Spline first; the reference then
    // finds the follower through the Player object's name.
    level["components"][0]["Spline"] = {{"ref", "Player"}, {"type", "PathFollower"}};
    return level;
}

Json SoundTemplate() {
    auto source = [](const char* name, bool loop) {
        return Json{{"name", name},
                    {"components", Json::array({{{"type", "AudioSource"}, {"Loop", loop}}})}};
    };
    // The two source references are resolved by the names of the children built below.
    return {{"name", "Sound"},
            {"components",
             Json::array({{{"type", "SoundManager"},
                           {"m_SfxSourse", {{"ref", "sfxsource"}, {"type", "AudioSource"}}},
                           {"m_MusicSourse", {{"ref", "musicsource"}, {"type", "AudioSource"}}},
                           {"m_MusicClip", {{"asset", "music"}}}},
                          {{"type", "HapticsManager"}}})},
            {"children", Json::array({source("musicsource", true), source("sfxsource", false)})}};
}

Json HudConfig() {
    Json config = lstest::GameplayFixture::Config({"lvl"});
    config["fields"]["HUD"] = HudTuning();
    return {{"assets",
             Json::array(
                 {config,
                  {{"type", "AudioClip"}, {"name", "music"}, {"fields", {{"File", "pop.wav"}}}}})}};
}

} // namespace hudtest
