#include "feedback/footprint.hpp"

#include "platform/tween/tween.hpp"

void footprint::getreferences() {
    m_renderer = GetGameObject().GetComponent<ls::SpriteRenderer>();
}

void footprint::OnEnable() {
    ls::SpriteRenderer& sprite = *m_renderer;
    // A copy handed out again before its last fade ended must not have two fades on it.
    ls::Tweens::Kill(sprite);
    auto get = [&sprite] { return sprite.GetAlpha(); };
    auto set = [&sprite](float a) { sprite.SetAlpha(a); };
    ls::Tweens::Opacity(sprite, get, set, 1.0f, 0.0f);
    ls::Tweens::Opacity(sprite, get, set, 0.0f, FadeTime);
}
