#pragma once
// TrafficLIghtsManager: a pedestrian light with a trigger volume across the road. It switches
// on a fixed period. Green (for people) holds the cars that drive in and lets people pass; red
// holds the rival bots that run in and lets cars pass. Held cars go the moment it turns red,
// held bots a random 0 to 3 s after it turns green. The player's runner is never held.

#include <vector>

#include "platform/path/path_follower.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "traffic/light_materials.hpp"

class IOBots;

class TrafficLIghtsManager : public ls::Component {
    LS_OBJECT(TrafficLIghtsManager, ls::Component, "TrafficLIghtsManager")
public:
    enum class LighState { red = 0, green = 1 };

    // Latest random delay before held bots are let go after a switch to green.
    static constexpr float MaxBotReleaseDelay = 3.0f;
    // Volume of the tick on every switch.
    static constexpr float TickVolume = 0.15f;

    ls::Ref<LightMaterials> MaterialsAsset;
    ls::Ref<ls::MeshRenderer> Open; // the go lamp
    ls::Ref<ls::MeshRenderer> Stop; // the stop lamp
    std::vector<ls::Ref<ls::PathFollower>> StoppedVehicles;
    std::vector<ls::Ref<IOBots>> StoppedBots;
    float MoveFactor = 0; // how far the lamps slide along local x at a switch
    float MoveTime = 0;
    float LightChangeTime = 0; // the period of the light

    void TurnGreen();
    void TurnRed();
    LighState GetState() const { return lighState; }

    void Start() override;
    void OnTriggerEnter(ls::Collider& other) override;
    void OnDestroy() override;

    static void Reflect(ls::FieldTable<TrafficLIghtsManager>& t);

private:
    void Tick();
    void SlideLamps(float stopTargetX, float openTargetX);
    void ReleaseBots();

    LighState lighState = LighState::red;
};

LS_ENUM_NAMES(TrafficLIghtsManager::LighState, {TrafficLIghtsManager::LighState::red, "red"},
              {TrafficLIghtsManager::LighState::green, "green"});
