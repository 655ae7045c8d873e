#pragma once
// Bicycle: spins a bicycle model's wheels and pedals while the model is shown, whether or not
// anyone rides it. The spin is per frame, as the model's authors tuned it.

#include "platform/scene/component.hpp"
#include "platform/scene/transform.hpp"

class Bicycle : public ls::Component {
    LS_OBJECT(Bicycle, ls::Component, "Bicycle")
public:
    ls::Ref<ls::Transform> backWheel;
    ls::Ref<ls::Transform> frontWheel;
    ls::Ref<ls::Transform> pedalParent;
    float speed = 1; // degrees per frame about each part's own x axis; negative spins backwards

    void Start() override;
    void LateUpdate() override;

    static void Reflect(ls::FieldTable<Bicycle>& t);
};
