#include "modifiers/bicycle.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/scene/log.hpp"

void Bicycle::Reflect(ls::FieldTable<Bicycle>& t) {
    t.Field("backWheel", &Bicycle::backWheel)
        .Field("frontWheel", &Bicycle::frontWheel)
        .Field("pedalParent", &Bicycle::pedalParent)
        .Field("speed", &Bicycle::speed);
}

void Bicycle::Start() {
    // Said once here: the frame loop below skips a missing part instead of logging every frame.
    if (!backWheel || !frontWheel || !pedalParent)
        ls::Log::Error(ls::Str("Bicycle '", GetGameObject().GetName(),
                               "': backWheel, frontWheel and pedalParent must all be set"));
}

void Bicycle::LateUpdate() {
    // Only runs while the model is active in the hierarchy, so a hidden bicycle does not spin
    // and has nothing to catch up when shown again.
    for (const auto* part : {&backWheel, &frontWheel, &pedalParent})
        if (*part) (*part)->Rotate(glm::vec3(speed, 0.0f, 0.0f), ls::Space::Self);
}
