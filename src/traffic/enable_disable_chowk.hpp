#pragma once
// EnableDisableChowk: a zone around a junction that switches the junction object on while the
// player is inside it and off when the player leaves.

#include "platform/scene/scene.hpp"

class EnableDisableChowk : public ls::Component {
    LS_OBJECT(EnableDisableChowk, ls::Component, "EnableDisableChowk")
public:
    ls::Ref<ls::GameObject> Chowk;

    void OnTriggerEnter(ls::Collider& other) override;
    void OnTriggerExit(ls::Collider& other) override;

    static void Reflect(ls::FieldTable<EnableDisableChowk>& t) {
        t.Field("Chowk", &EnableDisableChowk::Chowk);
    }
};
