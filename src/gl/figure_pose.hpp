#pragma once
// Figure posing: the renderer's stand-in for skeletal animation. Every active Animator whose
// object holds a figure has the figure's named parts turned to a pose that follows the
// animator's state (run cycle, idle, defeat, stumble, skateboard, bicycle, walking).
//
// How a figure is authored (content/templates, built from primitives), the names are exact:
//
//   <object with the Animator>          the runner, rival or walking figure; moved by the game
//     ... any depth ...
//       "hips"                          origin at the hip joint; bobs and leans the body
//         "torso"                       origin at the waist; tips forward, slumps in defeat
//           "head"                      origin at the neck; drops in defeat
//           "arm_l", "arm_r"            origin at the shoulder, the arm's mesh hanging below
//         "leg_l", "leg_r"              origin at the hip joint, the leg's mesh hanging below
//
// Each part turns about its own origin, so put the origin at the joint and hang the part's
// meshes under it as children. Parts may be missing (a figure without arms still runs); a part
// is found as the nearest active descendant of that name (as FindDeepChild finds it, skipping
// inactive objects), so of several figures under one animator the one shown is posed. A figure at
// rest with every part at its authored rotation stands upright with its arms down.
//
// The pose is laid over the authored rotations only while the frame is gathered, and put back
// right after: the game, its traces and its dumps never see posed limbs.

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/object.hpp"
#include "platform/scene/world.hpp"

namespace ls {
class Animator;
class Transform;
} // namespace ls

namespace ls::gl {

enum class FigurePart : uint8_t { Hips, Torso, Head, ArmL, ArmR, LegL, LegR };
inline constexpr int FigurePartCount = 7;
inline constexpr std::array<std::string_view, FigurePartCount> FigurePartNames = {
    "hips", "torso", "head", "arm_l", "arm_r", "leg_l", "leg_r"};

enum class FigureMotion : uint8_t {
    Idle,
    Run,
    Walk,
    Defeat,
    Stumble,
    Skate,
    Cycle,
    InjuredRun,
    InjuredIdle
};

// The motion for an animator state. Runner states: "run", "shoe" run; "idle", "empty" stand;
// "injuredrun" limps, favouring the right leg; "injuredidle" stands bent with a hand on the hurt
// knee; "defeat"; "stumble" (the knock of a car); "skateboard", "skateidle" ride the board;
// "bicycle", "bicycleidle" ride the bicycle. Walking figures walk in a "walk" state, and in a
// "run" state or without any state (no controller) while their bool "run" is set.
FigureMotion MotionForState(std::string_view state, bool runBool);

// One part's offset from its authored placement: a turn (Euler degrees, Z then X then Y, as
// the Transform takes them) and a shift in the parent's space.
struct PartPose {
    glm::vec3 Euler{0.0f};
    glm::vec3 Shift{0.0f};
};
using FigurePose = std::array<PartPose, FigurePartCount>;

// The pose of a motion. `cycle` is the run or walk cycle's phase in turns (0..1 is one stride
// of both legs; standing figures breathe at it as their own phase), `stateTime` the seconds
// spent in the state (defeat and stumble play once), `speed` the figure's ground speed in units
// per second (longer strides when faster).
FigurePose EvaluatePose(FigureMotion motion, float cycle, float stateTime, float speed);

// Cycles per second of the run or walk cycle at a ground speed: grows with speed, never stops
// a figure whose state says it runs.
float CycleRate(FigureMotion motion, float speed);

// Poses every figure for the frame being gathered, then restores the authored placements.
// Install() adds it to a World that has a RenderGather.
class FigurePoser final : public WorldSystem {
public:
    // Adds the poser and its restoring pass to the world's RenderGather. Null without one.
    static FigurePoser* Install(World& world);

    // Phase 5 (after tweens and Update): lays the poses over the parts. Game time drives the
    // cycles, so a paused game freezes its figures.
    void OnAdvance(World& world, float deltaTime, float unscaledDeltaTime) override;
    // Puts every posed part back as authored (the RenderGather pass calls it).
    void Restore();

    void Pose(World& world, float deltaTime); // OnAdvance's work, callable from tests
    int PosedFigures() const { return m_posedFigures; }

private:
    struct Figure {
        float Cycle = 0; // starts at a phase of the figure's own, so a crowd never moves in step
        glm::vec3 LastPosition{0.0f};
        bool HasLast = false;
        float Speed = 0;
        long SeenFrame = 0;
    };
    struct Saved {
        ObjectHandle Part;
        glm::vec3 LocalPosition;
        glm::quat LocalRotation;
    };
    void PoseFigure(Animator& animator, Figure& figure, float deltaTime);

    std::unordered_map<uint64_t, Figure> m_figures; // by the animator object's handle
    std::vector<Saved> m_saved;
    std::vector<Transform*> m_parts; // this figure's shown parts...
    std::vector<int> m_partKinds;    // ...and which FigurePart each one is
    long m_frame = 0;
    int m_posedFigures = 0;
};

} // namespace ls::gl
