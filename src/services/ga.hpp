#pragma once
// GA: reports the progress of each level to the analytics client: started, completed, failed,
// each with the name of the level's object.

#include "platform/scene/component.hpp"

class GA : public ls::Component {
    LS_OBJECT(GA, ls::Component, "GA")
public:
    void OnLevelStart();
    void OnLevelFinished();
    void OnLevelFailed();
    // Kept for authored bindings; a restart is reported as the next start.
    void OnLevelRestart() {}

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
