#include "feedback/footsteps.hpp"

#include <glm/gtc/quaternion.hpp>

#include "feedback/pool_manager.hpp"

void Footsteps::Reflect(ls::FieldTable<Footsteps>& t) {
    t.Field("RightSpawnTransfor", &Footsteps::RightSpawnTransfor)
        .Field("LeftSpawnTransform", &Footsteps::LeftSpawnTransform)
        .Field("DistanceThreshHold", &Footsteps::DistanceThreshHold)
        .Field("LastFeet", &Footsteps::LastFeet);
}

void Footsteps::Start() {
    LastPositsion = GetTransform().GetPosition();
}

void Footsteps::FixedUpdate() {
    ls::Transform& runner = GetTransform();
    const glm::vec3 position = runner.GetPosition();

    // The distance of one physics step, so prints come with speed, not with distance run.
    const float moved = glm::distance(position, LastPositsion);
    // Kept before the print is placed: a missing spawn point then fails this one step, not
    // every step after it.
    LastPositsion = position;
    if (moved > DistanceThreshHold) {
        ls::Log::Debug("Distance condition Satified");
        const bool left = LastFeet == FeetState::right;
        const ePoolType kind = left ? ePoolType::LeftFoot : ePoolType::RightFoor;
        const glm::vec3 at =
            left ? LeftSpawnTransform->GetPosition() : RightSpawnTransfor->GetPosition();
        feet = PoolManager::Instance()->PoolItem(kind, at, nullptr, nullptr);
        LastFeet = left ? FeetState::left : FeetState::right;
        ls::Log::Debug(left ? "left foot called" : "right foot called");
    }

    if (feet) {
        ls::Transform& print = feet->GetTransform();
        const glm::vec3 forward = runner.Forward();
        const glm::vec3 up(0, 1, 0);
        // Facing straight up or down has no heading to turn to; the print keeps its last one.
        if (glm::length(glm::cross(forward, up)) > 1e-6f)
            print.SetRotation(glm::quatLookAtLH(glm::normalize(forward), up));
        // The sprite stands on its XY plane; a quarter turn about x lays it flat.
        glm::vec3 euler = print.GetEulerAngles();
        euler.x += 90.0f;
        print.SetEulerAngles(euler);
    }
}
