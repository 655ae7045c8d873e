#pragma once
// footprint: on every pooled footprint copy. Each time the pool hands the copy out it shows at
// full opacity and fades out at once.

#include "platform/render/sprite_renderer.hpp"
#include "platform/scene/scene.hpp"

class footprint : public ls::Component {
    LS_OBJECT(footprint, ls::Component, "footprint")
public:
    static constexpr float FadeTime = 0.07f;

    // Authoring aid: fills m_renderer with the object's own sprite. Play uses the saved one.
    void getreferences();

    void OnEnable() override;

    static void Reflect(ls::FieldTable<footprint>& t) {
        t.Field("m_renderer", &footprint::m_renderer);
    }

private:
    ls::Ref<ls::SpriteRenderer> m_renderer;
};
