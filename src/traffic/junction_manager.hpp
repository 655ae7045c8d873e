#pragma once
// JunctionManager: the authored references of a junction (its light and its cars); no behaviour.

#include <vector>

#include "traffic/traffic_lights_manager.hpp"

class JunctionManager : public ls::Component {
    LS_OBJECT(JunctionManager, ls::Component, "JunctionManager")
public:
    ls::Ref<TrafficLIghtsManager> i_TraffiCLightSc;
    std::vector<ls::Ref<ls::PathFollower>> Vehicles;

    static void Reflect(ls::FieldTable<JunctionManager>& t) {
        t.Field("i_TraffiCLightSc", &JunctionManager::i_TraffiCLightSc)
            .Field("Vehicles", &JunctionManager::Vehicles);
    }
};
