#include "traffic/traffic_lights_manager.hpp"

#include "feedback/sound_manager.hpp"
#include "platform/physics/physics.hpp"
#include "platform/scene/world.hpp"
#include "platform/tween/tween.hpp"
#include "runner/io_bots.hpp"

void TrafficLIghtsManager::Reflect(ls::FieldTable<TrafficLIghtsManager>& t) {
    t.Field("MaterialsAsset", &TrafficLIghtsManager::MaterialsAsset)
        .Field("Open", &TrafficLIghtsManager::Open)
        .Field("Stop", &TrafficLIghtsManager::Stop)
        .Field("StoppedVehicles", &TrafficLIghtsManager::StoppedVehicles)
        .Field("StoppedBots", &TrafficLIghtsManager::StoppedBots)
        .Field("MoveFactor", &TrafficLIghtsManager::MoveFactor)
        .Field("MoveTime", &TrafficLIghtsManager::MoveTime)
        .Field("LightChangeTime", &TrafficLIghtsManager::LightChangeTime);
}

void TrafficLIghtsManager::Start() {
    // One light in three starts green; the others keep their authored red look.
    if (GetWorld().GetRandom().Range(0, 3) == 0)
        TurnGreen();
    else
        TurnRed();
    GetWorld().InvokeRepeating(
        *this, [this] { Tick(); }, LightChangeTime, LightChangeTime);
}

void TrafficLIghtsManager::OnDestroy() {
    if (Stop) ls::Tweens::Kill(Stop->GetTransform());
    if (Open) ls::Tweens::Kill(Open->GetTransform());
}

void TrafficLIghtsManager::Tick() {
    // Guarded apart: a missing sound must not stop the light from switching.
    ls::Guarded(this, "TrafficLIghtsManager tick sound",
                [] { SoundManager::Instance()->PlayTrafficLightSfx(TickVolume); });
    if (lighState == LighState::green)
        TurnRed();
    else
        TurnGreen();
}

// Both targets come from the stop lamp's x, so the lamps swap places within the housing.
void TrafficLIghtsManager::SlideLamps(float stopTargetX, float openTargetX) {
    ls::Tweens::LocalMoveX(Stop->GetTransform(), stopTargetX, MoveTime);
    ls::Tweens::LocalMoveX(Open->GetTransform(), openTargetX, MoveTime);
}

void TrafficLIghtsManager::TurnGreen() {
    if (lighState == LighState::green || !Stop) return;
    const float stopX = Stop->GetTransform().GetLocalPosition().x;
    SlideLamps(stopX + MoveFactor, stopX - MoveFactor);
    Stop->SetMaterial(MaterialsAsset->Grey.Get());
    Open->SetMaterial(MaterialsAsset->Green.Get());
    // People do not all step off the kerb at once. The call belongs to the light, so a light
    // destroyed with its level releases nobody afterwards.
    const float delay = GetWorld().GetRandom().Range(0.0f, MaxBotReleaseDelay);
    ls::Tweens::DelayedCall(
        *this, delay, [this] { ReleaseBots(); }, true);
    lighState = LighState::green;
}

void TrafficLIghtsManager::ReleaseBots() {
    // The whole list goes, bots held since a later switch to red included.
    for (auto& bot : StoppedBots)
        if (bot) bot->CanMove = true;
    StoppedBots.clear();
}

void TrafficLIghtsManager::TurnRed() {
    if (lighState == LighState::red || !Stop) return;
    const float stopX = Stop->GetTransform().GetLocalPosition().x;
    SlideLamps(stopX - MoveFactor, stopX + MoveFactor);
    Stop->SetMaterial(MaterialsAsset->Red.Get());
    Open->SetMaterial(MaterialsAsset->Grey.Get());
    for (auto& vehicle : StoppedVehicles)
        if (vehicle) vehicle->SetFollow(true);
    StoppedVehicles.clear();
    lighState = LighState::red;
}

void TrafficLIghtsManager::OnTriggerEnter(ls::Collider& other) {
    ls::GameObject& object = other.GetGameObject();
    // Content may tag something "car" or "bot" without the parts the light drives (`check`
    // refuses that); here it is an error for that one object, never a crash.
    auto missing = [&](const char* tag, const char* part) {
        ls::Log::Error(ls::Str("TrafficLIghtsManager on '", GetName(), "': '", object.GetName(),
                               "' is tagged \"", tag, "\" but has no ", part, "; not stopped"));
    };
    if (object.CompareTag("car") && lighState == LighState::green) {
        ls::PathFollower* follower = object.GetComponent<ls::PathFollower>();
        if (!follower) return missing("car", "PathFollower");
        follower->SetFollow(false);
        StoppedVehicles.emplace_back(follower);
    } else if (object.CompareTag("bot") && lighState == LighState::red) {
        IOBots* bot = object.GetComponent<IOBots>();
        if (!bot) return missing("bot", "IOBots");
        bot->CanMove = false; // the bot coasts to a stop by its own rule
        StoppedBots.emplace_back(bot);
    }
}
