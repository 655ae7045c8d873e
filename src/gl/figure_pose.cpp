#include "gl/figure_pose.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.hpp"
#include "platform/render/render_gather.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/transform.hpp"

namespace ls::gl {

namespace {

constexpr float kTau = 6.28318530718f;

// Sign conventions of the Transform's Euler angles: +X tips an upright part forward (+Z) and
// swings a hanging limb backward; +Z swings a hanging limb to the right (+X).
constexpr float kLimbForward = -1.0f;
// The skateboard deck's top above the ground: a skating figure stands on it.
constexpr float kDeckHeight = 0.16f;

PartPose& Part(FigurePose& pose, FigurePart part) {
    return pose[size_t(part)];
}

float Smooth01(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Both legs and arms swinging in opposition; `stride` is the legs' swing in degrees.
void Stride(FigurePose& pose, float phase, float stride, float armRatio) {
    const float s = std::sin(phase * kTau);
    Part(pose, FigurePart::LegL).Euler.x = kLimbForward * stride * s;
    Part(pose, FigurePart::LegR).Euler.x = -kLimbForward * stride * s;
    Part(pose, FigurePart::ArmL).Euler.x = -kLimbForward * stride * armRatio * s;
    Part(pose, FigurePart::ArmR).Euler.x = kLimbForward * stride * armRatio * s;
}

uint64_t Key(ObjectHandle h) {
    return (uint64_t(h.generation) << 32) | h.index;
}

// A phase in [0, 1) of the figure's own, from its handle: the same in every run, different
// between neighbours (a 64-bit mix, so handles next to each other land far apart).
float OwnPhase(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ULL;
    key ^= key >> 33;
    return float(key >> 40) / float(1 << 24);
}

// Every shown descendant named `name`, nearest first: direct children in order, then each
// subtree, never looking inside a match. Hidden ones are passed over: a runner carries a figure
// for each look (on foot, shoes, skateboard, bicycle) and shows one, or two at once after shoes
// and then a skateboard; every shown figure takes the same pose, so two shown ones coincide.
void FindParts(Transform& parent, std::string_view name, std::vector<Transform*>& out) {
    for (Transform* child : parent.Children())
        if (child->GetGameObject().ActiveSelf() && child->GetGameObject().GetName() == name)
            out.push_back(child);
    for (Transform* child : parent.Children())
        if (child->GetGameObject().ActiveSelf() && child->GetGameObject().GetName() != name)
            FindParts(*child, name, out);
}

} // namespace

FigureMotion MotionForState(std::string_view state, bool runBool) {
    struct Entry {
        std::string_view State;
        FigureMotion Motion;
    };
    static constexpr Entry kStates[] = {
        {"run", FigureMotion::Run},
        {"injuredrun", FigureMotion::InjuredRun},
        {"shoe", FigureMotion::Run},
        {"idle", FigureMotion::Idle},
        {"injuredidle", FigureMotion::InjuredIdle},
        {"empty", FigureMotion::Idle},
        {"defeat", FigureMotion::Defeat},
        {"stumble", FigureMotion::Stumble},
        {"skateboard", FigureMotion::Skate},
        {"skateidle", FigureMotion::Skate},
        {"bicycle", FigureMotion::Cycle},
        {"bicycleidle", FigureMotion::Cycle},
        {"walk", FigureMotion::Walk},
    };
    // Walking figures move on the bool "run" (runners only ever use the trigger), so their
    // "run" state, or no state at all, is a walk.
    if (runBool && (state.empty() || state == "run")) return FigureMotion::Walk;
    for (const Entry& e : kStates)
        if (e.State == state) return e.Motion;
    return FigureMotion::Idle;
}

float CycleRate(FigureMotion motion, float speed) {
    speed = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f;
    switch (motion) {
    case FigureMotion::Run:
        return std::min(1.1f + 0.12f * speed, 3.2f);
    case FigureMotion::Walk:
        return std::min(0.8f + 0.25f * speed, 1.6f);
    // A limp is slower than a run at the same speed: the hurt leg's step is short and careful.
    case FigureMotion::InjuredRun:
        return std::min(0.9f + 0.1f * speed, 2.2f);
    case FigureMotion::Stumble:
        return 1.5f;
    // The pedals turn with the wheels and stop when the bicycle stands.
    case FigureMotion::Cycle:
        return std::min(0.3f * speed, 2.5f);
    default:
        return 0.0f;
    }
}

FigurePose EvaluatePose(FigureMotion motion, float cycle, float stateTime, float speed) {
    FigurePose pose{};
    speed = std::isfinite(speed) ? std::max(speed, 0.0f) : 0.0f;
    stateTime = std::isfinite(stateTime) ? std::max(stateTime, 0.0f) : 0.0f;
    switch (motion) {
    case FigureMotion::Idle: {
        // Breathing, so a standing figure does not look frozen; each at its own phase.
        const float breath = std::sin((stateTime * 0.35f + cycle) * kTau);
        Part(pose, FigurePart::Torso).Euler.x = 1.5f * breath;
        Part(pose, FigurePart::ArmL).Euler.z = -4.0f - breath;
        Part(pose, FigurePart::ArmR).Euler.z = 4.0f + breath;
        break;
    }
    case FigureMotion::Run: {
        const float stride = std::clamp(38.0f + 2.5f * speed, 38.0f, 60.0f);
        Stride(pose, cycle, stride, 0.9f);
        Part(pose, FigurePart::Torso).Euler.x = 8.0f + std::min(speed, 10.0f);
        // Two footfalls a cycle: the body is highest between them.
        Part(pose, FigurePart::Hips).Shift.y = 0.06f * std::abs(std::sin(cycle * kTau));
        Part(pose, FigurePart::ArmL).Euler.z = -8.0f;
        Part(pose, FigurePart::ArmR).Euler.z = 8.0f;
        break;
    }
    case FigureMotion::InjuredRun: {
        // A limp: the good left leg takes full strides, the hurt right one short stiff ones, the
        // body dips and rolls when it lands on the hurt leg, and the right hand holds the thigh.
        const float s = std::sin(cycle * kTau);
        const float stride = std::clamp(30.0f + 2.0f * speed, 30.0f, 46.0f);
        Part(pose, FigurePart::LegL).Euler.x = kLimbForward * stride * s;
        Part(pose, FigurePart::LegR).Euler.x = -kLimbForward * stride * 0.4f * s;
        Part(pose, FigurePart::ArmL).Euler = {-kLimbForward * stride * 0.9f * s, 0.0f, -14.0f};
        Part(pose, FigurePart::ArmR).Euler = {kLimbForward * 30.0f, 0.0f, -12.0f};
        // The right leg bears the weight while the left one swings forward (s > 0).
        const float onHurtLeg = std::max(s, 0.0f);
        Part(pose, FigurePart::Hips).Shift.y = -0.03f - 0.07f * onHurtLeg;
        Part(pose, FigurePart::Hips).Euler.z = -9.0f * onHurtLeg;
        Part(pose, FigurePart::Torso).Euler = {16.0f, -8.0f, 9.0f + 9.0f * onHurtLeg};
        Part(pose, FigurePart::Head).Euler.x = 10.0f;
        break;
    }
    case FigureMotion::InjuredIdle: {
        // Bent over the hurt right knee, the right hand on it, breathing hard.
        const float breath = std::sin((stateTime * 0.7f + cycle) * kTau);
        Part(pose, FigurePart::Hips).Shift.y = -0.05f;
        Part(pose, FigurePart::Torso).Euler = {32.0f + 2.5f * breath, -10.0f, 5.0f};
        Part(pose, FigurePart::Head).Euler.x = -18.0f;
        Part(pose, FigurePart::ArmR).Euler = {kLimbForward * 12.0f, 0.0f, -18.0f};
        Part(pose, FigurePart::ArmL).Euler = {kLimbForward * 30.0f, 0.0f, -6.0f - breath};
        Part(pose, FigurePart::LegR).Euler = {kLimbForward * 14.0f, 0.0f, 4.0f};
        Part(pose, FigurePart::LegL).Euler = {-kLimbForward * 6.0f, 0.0f, -5.0f};
        break;
    }
    case FigureMotion::Walk: {
        Stride(pose, cycle, 24.0f, 0.7f);
        Part(pose, FigurePart::Torso).Euler.x = 2.0f;
        Part(pose, FigurePart::Hips).Shift.y = 0.025f * std::abs(std::sin(cycle * kTau));
        break;
    }
    case FigureMotion::Defeat: {
        // Slumps over half a second and stays so.
        const float k = Smooth01(stateTime / 0.5f);
        Part(pose, FigurePart::Torso).Euler.x = 22.0f * k;
        Part(pose, FigurePart::Head).Euler.x = 32.0f * k;
        Part(pose, FigurePart::ArmL).Euler = {kLimbForward * 12.0f * k, 0.0f, 6.0f * k};
        Part(pose, FigurePart::ArmR).Euler = {kLimbForward * 12.0f * k, 0.0f, -6.0f * k};
        Part(pose, FigurePart::Hips).Shift.y = -0.08f * k;
        break;
    }
    case FigureMotion::Stumble: {
        // The knock of a car: thrown forward and sideways at once, knees buckling, arms flung
        // out, legs staggering apart; it holds for a moment and rights itself by about 1 s.
        const float tip =
            Smooth01(stateTime / 0.1f) * (1.0f - Smooth01((stateTime - 0.45f) / 0.55f));
        Stride(pose, cycle, 16.0f * (1.0f - tip), 0.5f);
        Part(pose, FigurePart::Hips).Euler = {40.0f * tip, 0.0f, 16.0f * tip};
        Part(pose, FigurePart::Hips).Shift.y = -0.15f * tip;
        Part(pose, FigurePart::Torso).Euler = {18.0f * tip, 12.0f * tip, 0.0f};
        Part(pose, FigurePart::Head).Euler = {-25.0f * tip, 0.0f, -10.0f * tip};
        Part(pose, FigurePart::ArmL).Euler = {kLimbForward * 120.0f * tip, 0.0f, -50.0f * tip};
        Part(pose, FigurePart::ArmR).Euler = {kLimbForward * 80.0f * tip, 0.0f, 65.0f * tip};
        Part(pose, FigurePart::LegL).Euler.x += kLimbForward * 30.0f * tip;
        Part(pose, FigurePart::LegR).Euler += glm::vec3(-kLimbForward * 25.0f, 0.0f, 12.0f) * tip;
        break;
    }
    case FigureMotion::Skate: {
        // Standing on the deck (0.16 up), knees bent, feet apart, arms out for balance,
        // swaying a little. The lift is the pose's, not the model's, so every shown look of a
        // runner rides at the same height.
        const float sway = std::sin(stateTime * kTau * 0.5f);
        Part(pose, FigurePart::Hips).Shift.y = kDeckHeight - 0.12f;
        Part(pose, FigurePart::Torso).Euler = {12.0f, 6.0f * sway, 0.0f};
        Part(pose, FigurePart::LegL).Euler = {kLimbForward * 18.0f, 0.0f, -8.0f};
        Part(pose, FigurePart::LegR).Euler = {-kLimbForward * 12.0f, 0.0f, 8.0f};
        Part(pose, FigurePart::ArmL).Euler.z = -(45.0f + 8.0f * sway);
        Part(pose, FigurePart::ArmR).Euler.z = 45.0f - 8.0f * sway;
        break;
    }
    case FigureMotion::Cycle: {
        // Seated, reaching for the handlebars, the legs turning the pedals.
        const float s = std::sin(cycle * kTau);
        Part(pose, FigurePart::Torso).Euler.x = 25.0f;
        Part(pose, FigurePart::Head).Euler.x = -12.0f;
        Part(pose, FigurePart::LegL).Euler.x = kLimbForward * (55.0f + 25.0f * s);
        Part(pose, FigurePart::LegR).Euler.x = kLimbForward * (55.0f - 25.0f * s);
        Part(pose, FigurePart::ArmL).Euler.x = kLimbForward * 55.0f;
        Part(pose, FigurePart::ArmR).Euler.x = kLimbForward * 55.0f;
        break;
    }
    }
    return pose;
}

FigurePoser* FigurePoser::Install(World& world) {
    auto* gather = world.GetSystem<RenderGather>();
    if (!gather) return nullptr;
    if (auto* existing = world.GetSystem<FigurePoser>()) return existing;
    FigurePoser& poser = world.AddSystem<FigurePoser>();
    gather->AddPass([&poser](World&, RenderFrame&) { poser.Restore(); });
    return &poser;
}

void FigurePoser::OnAdvance(World& world, float deltaTime, float) {
    Pose(world, deltaTime);
}

void FigurePoser::Pose(World& world, float deltaTime) {
    Restore(); // a frame that was never gathered must not stack two poses
    ++m_frame;
    m_posedFigures = 0;
    for (Animator* animator : world.FindAllActive<Animator>()) {
        const uint64_t key = Key(animator->GetGameObject().Handle());
        auto [entry, added] = m_figures.try_emplace(key);
        if (added) entry->second.Cycle = OwnPhase(key);
        PoseFigure(*animator, entry->second, deltaTime);
    }
    // Forget figures that are gone, now and then rather than every frame.
    if (m_frame % 120 == 0)
        std::erase_if(m_figures,
                      [&](const auto& entry) { return entry.second.SeenFrame != m_frame; });
}

void FigurePoser::PoseFigure(Animator& animator, Figure& figure, float deltaTime) {
    Transform& root = animator.GetTransform();
    m_parts.clear();
    m_partKinds.clear();
    for (int i = 0; i < FigurePartCount; ++i) {
        FindParts(root, FigurePartNames[size_t(i)], m_parts);
        m_partKinds.resize(m_parts.size(), i);
    }
    const bool any = !m_parts.empty();
    figure.SeenFrame = m_frame;
    const glm::vec3 position = root.GetPosition();
    if (deltaTime > 0) {
        // Ground speed, smoothed: path followers move in steps of uneven length.
        const glm::vec3 moved = figure.HasLast ? position - figure.LastPosition : glm::vec3(0);
        const float measured = glm::length(glm::vec2(moved.x, moved.z)) / deltaTime;
        const float k = std::min(deltaTime * 8.0f, 1.0f);
        if (std::isfinite(measured)) figure.Speed += (measured - figure.Speed) * k;
    }
    figure.LastPosition = position;
    figure.HasLast = true;
    if (!any) return;

    const FigureMotion motion = MotionForState(animator.CurrentState(), animator.GetBool("run"));
    figure.Cycle = std::fmod(figure.Cycle + CycleRate(motion, figure.Speed) * deltaTime, 1.0f);
    const FigurePose pose = EvaluatePose(motion, figure.Cycle, animator.StateTime(), figure.Speed);
    for (size_t k = 0; k < m_parts.size(); ++k) {
        Transform* part = m_parts[k];
        const PartPose& p = pose[size_t(m_partKinds[k])];
        const glm::vec3 localPosition = part->GetLocalPosition();
        const glm::quat localRotation = part->GetLocalRotation();
        m_saved.push_back({part->GetGameObject().Handle(), localPosition, localRotation});
        part->SetLocalRotation(localRotation * EulerToQuat(p.Euler));
        part->SetLocalPosition(localPosition + p.Shift);
    }
    ++m_posedFigures;
}

void FigurePoser::Restore() {
    // Backwards, so a part posed twice (two animators above it) ends as authored.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (!detail::IsLive(it->Part)) continue;
        auto* object = static_cast<GameObject*>(Object::FromHandle(it->Part));
        if (!object) continue;
        object->GetTransform().SetLocalPosition(it->LocalPosition);
        object->GetTransform().SetLocalRotation(it->LocalRotation);
    }
    m_saved.clear();
}

} // namespace ls::gl
