#pragma once
// Haptics: the short "pop" vibration. Headless it is counted and recorded; on the desktop a
// rumble backend (a game controller) is plugged in.

#include <functional>

namespace ls {

class Haptics {
public:
    // Strength (0..1) and length of one pop, as given to the rumble backend.
    static constexpr float PopStrength = 0.6f;
    static constexpr float PopSeconds = 0.05f;

    // The Haptics of World::Current()'s ServicesSystem; without one, a memory-only instance.
    static Haptics& Current();

    // Once per run; a second call does nothing.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }
    // One pop: counted, recorded, rumbled when a backend is set.
    void Pop();
    int PopCount() const { return m_pops; }

    using Rumble = std::function<void(float strength, float seconds)>;
    void SetRumble(Rumble rumble) { m_rumble = std::move(rumble); }
    void SetRecorder(std::function<void()> recorder) { m_recorder = std::move(recorder); }

private:
    Rumble m_rumble;
    std::function<void()> m_recorder;
    int m_pops = 0;
    bool m_initialized = false;
    bool m_warnedEarly = false;
};

} // namespace ls
