#include "platform/services/haptics.hpp"

#include "platform/scene/log.hpp"
#include "platform/scene/world.hpp"
#include "platform/services/services_system.hpp"

namespace ls {

Haptics& Haptics::Current() {
    if (World* world = World::Current())
        if (ServicesSystem* system = world->GetSystem<ServicesSystem>())
            return system->GetHaptics();
    static Haptics fallback;
    return fallback;
}

void Haptics::Initialize() {
    if (m_initialized) return;
    m_initialized = true;
    Log::Debug(m_rumble ? "haptics: ready, rumbling a controller"
                        : "haptics: ready, pops are counted");
}

void Haptics::Pop() {
    if (!m_initialized && !m_warnedEarly) {
        // The game initialises before its first pop; one earlier is a wiring mistake, not a reason
        // to drop the pop.
        m_warnedEarly = true;
        Log::Warning("haptics: Pop before Initialize");
    }
    ++m_pops;
    if (m_recorder) m_recorder();
    if (m_rumble) m_rumble(PopStrength, PopSeconds);
}

} // namespace ls
