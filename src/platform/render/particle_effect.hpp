#pragma once
// ParticleEffect: simple CPU particles drawn as billboards. Enough for the game's two effects:
// a one-shot "puff" (Burst, no Rate, not looping) and looping "wind streaks" (Rate, Stretch).
//
//   Play()          start emitting (Burst at once, then Rate per second); restarts a finished one
//   Stop(clear)     stop emitting; live particles fade out unless `clear`
//   IsPlaying()     emitting, or a finished non-looping effect whose particles still live
//   Simulate(dt)    advance by dt (LateUpdate does this with the frame's scaled time)
//
// The object's active flag switches the effect: becoming active plays it when PlayOnEnable,
// becoming inactive stops and clears it. Particles are emitted from a sphere of ShapeRadius around
// the object and move along Direction (object space) with Spread; by default they live in world
// space, so streaks stay behind a moving runner.

#include <cstdint>
#include <vector>

#include "platform/render/render_frame.hpp"
#include "platform/scene/component.hpp"

namespace ls {

struct Particle {
    glm::vec3 Position{0.0f}; // world space, or object space when !WorldSpace
    glm::vec3 Velocity{0.0f};
    float Age = 0;
    float Lifetime = 1;
};

class ParticleEffect final : public Component {
    LS_OBJECT(ParticleEffect, Component, "ParticleEffect")
public:
    // ---- authored --------------------------------------------------------------------------
    bool PlayOnEnable = true;
    bool Looping = false;
    float Duration = 1.0f;    // seconds of emission per loop
    float Rate = 0;           // particles per second while emitting
    int Burst = 0;            // particles at once when a loop starts
    float Lifetime = 1.0f;    // seconds
    float LifetimeRandom = 0; // each particle lives Lifetime * (1 - r) .. Lifetime, r in [0, this]
    float Speed = 1.0f;       // units per second along Direction
    glm::vec3 Direction{0, 1, 0};
    float Spread = 1.0f;  // 0: exactly along Direction; 1: up to Speed in any direction more
    float Gravity = 0;    // units per second squared, down
    float Drag = 0;       // fraction of speed lost per second
    float Size = 0.2f;    // world units
    float EndSize = 1.0f; // size at the end of life, times Size
    Color Tint = Color::White();
    bool FadeOut = true;   // opacity falls to 0 over each particle's life
    float ShapeRadius = 0; // emission sphere around the object
    float Stretch = 0;     // > 0 draws streaks along the velocity
    bool WorldSpace = true;
    int MaxParticles = 256;
    int Seed = 0; // 0: from the object's identity

    // ---- control -----------------------------------------------------------------------------
    void Play();
    void Stop(bool clear = false);
    void Clear() { m_particles.clear(); }
    bool IsPlaying() const;
    bool IsEmitting() const { return m_emitting; }
    int ParticleCount() const { return int(m_particles.size()); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    void Simulate(float dt);

    // Appends this effect's particles as billboards.
    void Gather(std::vector<BillboardDraw>& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(FieldTable<ParticleEffect>& t);

private:
    void Emit(int count);
    float Random01();

    std::vector<Particle> m_particles;
    bool m_emitting = false;
    bool m_stopped = false;
    float m_loopTime = 0;
    float m_emitDebt = 0;
    uint32_t m_rng = 0;
};

} // namespace ls
