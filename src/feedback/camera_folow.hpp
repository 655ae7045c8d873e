#pragma once
// CameraFolow: keeps its object at a fixed offset from the newest level's runner.

#include <glm/vec3.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/transform.hpp"

class CameraFolow : public ls::Component {
    LS_OBJECT(CameraFolow, ls::Component, "CameraFolow")
public:
    ls::Ref<ls::Transform> target;

    void OnlevelStart();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(ls::FieldTable<CameraFolow>& t) { t.Field("target", &CameraFolow::target); }

private:
    glm::vec3 offset{0.0f};
    glm::vec3 StartPosiion{0.0f};
};
