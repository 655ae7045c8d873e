#pragma once
// ScalePunch: the quick "grow, then shrink back" of an object's scale that the bus gives for
// every arrival and a runner for every pick-up.
//
// The resting scale is taken when a punch starts on an object at rest. A punch that comes while
// another is still running restarts from where the scale is and still ends at that same resting
// scale, so quick punches in a row never leave the object bigger (or smaller) than before.
// Only the punch's own tweens are replaced; other tweens on the transform are left alone.

#include <glm/glm.hpp>

#include "platform/tween/tween.hpp"

class ScalePunch {
public:
    // Grows `target` to rest x `scale` over `halfTime` seconds, then PunchOut.
    void PunchIn(ls::Transform& target, float scale, float halfTime, ls::Ease ease);
    bool IsRunning() const { return m_in.IsActive() || m_out.IsActive(); }
    glm::vec3 RestScale() const { return m_rest; }

private:
    // Back to the resting scale over `halfTime` seconds.
    void PunchOut(ls::Transform& target, float halfTime, ls::Ease ease);

    ls::TweenHandle m_in;
    ls::TweenHandle m_out;
    glm::vec3 m_rest{1.0f};
};
