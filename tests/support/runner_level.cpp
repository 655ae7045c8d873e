/*
 * Writes the runner level as JSON: the player on a straight path, a bus waiting at its end on a
 * path of its own, and a canvas with a touch field. Objects refer to each other by their path from
 * the level root, so renaming one means changing each reference to it. BotLevel appends to the
 * children of the returned level, so they must stay a JSON array.
 */
#include "support/runner_level.hpp"

LS_DEFINE_OBJECT(lstest::FakePickUp)

namespace lstest {

Json RunnerLevel(float pathLength) {
    // Gives {"ref": path, "type": type}. The path leaves out the root's own name: "Player/normal",
    // not "RunLevel/Player/normal".
    auto ref = [](const char* path, const char* type) {
        return Json{{"ref", path}, {"type", type}};
    };
    // In these braces a list made up of pairs that start with a string becomes a JSON object,
    // while a list of numbers becomes an array. The player's spline is set on PlayerV2 as
    // PathSpline, not on its PathFollower as the bus does it. Of the four skins only "normal"
    // starts active, matching a runner on foot without a modifier.
    Json player = {
        {"name", "Player"},
        {"tag", "player"},
        {"components", Json::array({
                           {{"type", "PathFollower"}},
                           {{"type", "Animator"}},
                           {{"type", "InputController"}, {"PressedTimeToAnimate", 0.25}},
                           {{"type", "PlayerV2"},
                            {"DecellerationRate", 20},
                            {"Stopped", true},
                            {"PathSpline", ref("Path", "Path")},
                            {"ModifierReferences",
                             {{"Skateboard", ref("Player/skateboard", "GameObject")},
                              {"Bicycle", ref("Player/bicycle", "GameObject")},
                              {"shoe", Json::array({ref("Player/shoe_l", "GameObject"),
                                                    ref("Player/shoe_r", "GameObject")})}}},
                            {"Animator", ref("Player", "Animator")},
                            {"NormalSkin", ref("Player/normal", "GameObject")},
                            {"SkateBoardSkin", ref("Player/skateskin", "GameObject")},
                            {"BicycleSkin", ref("Player/bikeskin", "GameObject")},
                            {"SkateShoesSkin", ref("Player/shoeskin", "GameObject")},
                            {"PunchScale", 1.5},
                            {"PunchEaseTime", 0.1}},
                       })},
        {"children", Json::array({{{"name", "skateboard"}, {"active", false}},
                                  {{"name", "bicycle"}, {"active", false}},
                                  {{"name", "shoe_l"}, {"active", false}},
                                  {{"name", "shoe_r"}, {"active", false}},
                                  {{"name", "normal"}},
                                  {{"name", "skateskin"}, {"active", false}},
                                  {{"name", "bikeskin"}, {"active", false}},
                                  {{"name", "shoeskin"}, {"active", false}}})}};
    // The bus stands where the player's path ends, which is also where BusPath begins. With
    // pathLength 100 it waits at z = 100 and can drive on to z = 300. Changing one of these
    // positions means changing the others.
    Json bus = {
        {"name", "Bus"},
        {"transform", {{"position", {0, 0, pathLength}}}},
        {"components", Json::array({{{"type", "PathFollower"}, {"Path", ref("BusPath", "Path")}},
                                    {{"type", "BusController"},
                                     {"SeatsText", ref("Bus/seats", "TextLabel3D")},
                                     {"m_FollowerComponent", ref("Bus", "PathFollower")},
                                     {"m_AccelerationRate", 10},
                                     {"MaxSpeed", 20},
                                     {"totalNumberOfSeatsAvailable", 3},
                                     {"PunchScale", 1.2},
                                     {"PunchEaseTime", 0.1}}})},
        {"children", Json::array({{{"name", "seats"},
                                   {"components", Json::array({{{"type", "TextLabel3D"}}})}}})}};
    // The touch field's anchors run from (0, 0) to (1, 1) with no extra size, so it stretches over
    // its whole parent at any window size.
    Json children = Json::array({
        {{"name", "Path"},
         {"components",
          Json::array({{{"type", "Path"}, {"Points", {{0, 0, 0}, {0, 0, pathLength}}}}})}},
        {{"name", "BusPath"},
         {"components",
          Json::array(
              {{{"type", "Path"}, {"Points", {{0, 0, pathLength}, {0, 0, pathLength + 200}}}}})}},
        player,
        bus,
        {{"name", "Canvas"},
         {"components", Json::array({{{"type", "Canvas"}}})},
         {"children",
          Json::array({{{"name", "touchfield"},
                        {"components", Json::array({{{"type", "RectTransform"},
                                                     {"AnchorMin", {0, 0}},
                                                     {"AnchorMax", {1, 1}},
                                                     {"Size", {0, 0}}},
                                                    {{"type", "FixedTouchField"}}})}}})}},
    });
    Json level = GameplayFixture::Level("RunLevel", children);
    // Index 0 is the Level component, the only one GameplayFixture::Level puts on the root. Its
    // Spline refers to the player's PathFollower, not to the Path object.
    level["components"][0]["Spline"] = ref("Player", "PathFollower");
    return level;
}

} // namespace lstest
