#include "web/web_haptics.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.hpp"
#include "platform/services/haptics.hpp"
#include "platform/services/services_system.hpp"
#include "web/web_page.hpp"

namespace ls::web {

void ConnectWebHaptics(World& world) {
    auto* services = world.GetSystem<ServicesSystem>();
    if (!services) return;
    services->GetHaptics().SetRumble([](float strength, float seconds) {
        // A phone motor has no strength, only a length: a weak pop is a shorter one.
        if (!std::isfinite(strength) || !std::isfinite(seconds) || strength <= 0) return;
        const float ms = std::clamp(seconds, 0.0f, 2.0f) * 1000.0f * std::min(strength, 1.0f);
        Vibrate(std::max(1, int(std::lround(ms))));
    });
}

} // namespace ls::web
