#include "core/scale_punch.hpp"

#include "platform/scene/transform.hpp"

void ScalePunch::PunchIn(ls::Transform& target, float scale, float halfTime, ls::Ease ease) {
    if (!IsRunning()) m_rest = target.GetLocalScale();
    m_in.Kill();
    m_out.Kill();
    // The tween ends silently if the transform dies, so the captures never outlive it.
    ls::Transform* t = &target;
    m_in = ls::Tweens::LocalScale(target, m_rest * scale, halfTime)
               .SetEase(ease)
               .OnComplete([this, t, halfTime, ease] { PunchOut(*t, halfTime, ease); });
}

void ScalePunch::PunchOut(ls::Transform& target, float halfTime, ls::Ease ease) {
    m_out = ls::Tweens::LocalScale(target, m_rest, halfTime).SetEase(ease);
}
