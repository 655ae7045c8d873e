/*
 * Simulates particles on the CPU. Each LateUpdate passes the frame time to Simulate, which ages,
 * moves and removes live particles, then turns the time into new ones through Emit; Gather later
 * converts the survivors to billboards. Play and Stop set the flags and timers that steer this,
 * and m_emitDebt carries the unfinished fraction of a particle from one step to the next.
 */
#include "platform/render/particle_effect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"

namespace ls {

void ParticleEffect::Reflect(FieldTable<ParticleEffect>& t) {
    t.Field("PlayOnEnable", &ParticleEffect::PlayOnEnable)
        .Field("Looping", &ParticleEffect::Looping)
        .Field("Duration", &ParticleEffect::Duration)
        .Field("Rate", &ParticleEffect::Rate)
        .Field("Burst", &ParticleEffect::Burst)
        .Field("Lifetime", &ParticleEffect::Lifetime)
        .Field("LifetimeRandom", &ParticleEffect::LifetimeRandom)
        .Field("Speed", &ParticleEffect::Speed)
        .Field("Direction", &ParticleEffect::Direction)
        .Field("Spread", &ParticleEffect::Spread)
        .Field("Gravity", &ParticleEffect::Gravity)
        .Field("Drag", &ParticleEffect::Drag)
        .Field("Size", &ParticleEffect::Size)
        .Field("EndSize", &ParticleEffect::EndSize)
        .Field("Color", &ParticleEffect::Tint)
        .Field("FadeOut", &ParticleEffect::FadeOut)
        .Field("ShapeRadius", &ParticleEffect::ShapeRadius)
        .Field("Stretch", &ParticleEffect::Stretch)
        .Field("WorldSpace", &ParticleEffect::WorldSpace)
        .Field("MaxParticles", &ParticleEffect::MaxParticles)
        .Field("Seed", &ParticleEffect::Seed);
}

// Particles of an earlier run stay alive and count against MaxParticles, so a quick replay may add
// fewer than Burst.
void ParticleEffect::Play() {
    m_emitting = true;
    m_stopped = false;
    m_loopTime = 0;
    m_emitDebt = 0;
    Emit(Burst);
}

void ParticleEffect::Stop(bool clear) {
    m_emitting = false;
    m_stopped = true;
    if (clear) m_particles.clear();
}

bool ParticleEffect::IsPlaying() const {
    // Emission that ran out by itself still counts as playing until the last particle dies; after
    // Stop the answer is false at once, even while particles fade.
    return m_emitting || (!m_stopped && !m_particles.empty());
}

void ParticleEffect::OnEnable() {
    if (PlayOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    Stop(true);
}

void ParticleEffect::LateUpdate() {
    Simulate(GetWorld().Time().DeltaTime);
}

// Its own small generator: particles must not draw from the World's Random, or showing an
// effect would change the game's later draws.
float ParticleEffect::Random01() {
    // Zero means not seeded yet. It is also the one state the shifts below can never leave, so a
    // seed that comes out as 0 becomes 1.
    if (m_rng == 0) {
        m_rng = Seed != 0 ? uint32_t(Seed) : Handle().index * 2654435761u + 0x9E3779B9u;
        if (m_rng == 0) m_rng = 1;
    }
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    // The upper 24 bits fit a float exactly, so the result stays below 1.
    return float(m_rng >> 8) * (1.0f / 16777216.0f);
}

void ParticleEffect::Emit(int count) {
    // With MaxParticles 256 and 250 alive, a request for 20 yields 6. The rest is dropped, not
    // owed.
    count = std::min(count, MaxParticles - int(m_particles.size()));
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const glm::quat rotation = WorldSpace ? t.GetRotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 origin = WorldSpace ? t.GetPosition() : glm::vec3(0.0f);
    const glm::vec3 along = rotation * Direction;
    auto inBall = [this] {
        // Points of the cube outside the unit ball are drawn again, which keeps the distribution
        // uniform without favouring the corners.
        for (;;) {
            glm::vec3 p(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
            if (glm::dot(p, p) <= 1.0f) return p;
        }
    };
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.Position = origin + inBall() * ShapeRadius;
        glm::vec3 jitter = inBall();
        p.Velocity = (along + jitter * Spread) * Speed;
        // The lower bound keeps Gather from dividing by zero. Lifetime 2, LifetimeRandom 0.5 and a
        // draw of 0.5 give 1.5 seconds.
        p.Lifetime = std::max(1e-3f, Lifetime * (1.0f - Random01() * LifetimeRandom));
        m_particles.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    // The exponential makes two half steps slow a particle as much as one whole step.
    const float keep = Drag > 0 ? std::exp(-Drag * dt) : 1.0f;
    for (Particle& p : m_particles) {
        p.Age += dt;
        p.Velocity.y -= Gravity * dt;
        p.Velocity *= keep;
        p.Position += p.Velocity * dt;
    }
    // Removing the dead before emitting frees their places under MaxParticles.
    std::erase_if(m_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });

    if (!m_emitting) return;
    // A looping effect without a Duration must leave here: in the loop below its step would be 0
    // and span would never shrink.
    if (Looping && Duration <= 0) { // endless, even emission
        m_emitDebt += Rate * dt;
        const int n = int(m_emitDebt);
        m_emitDebt -= float(n);
        Emit(n);
        return;
    }
    // One long frame may cross a loop's end. With Duration 1, m_loopTime 0.9 and dt 0.3, the first
    // pass takes 0.1 and starts a new loop with its Burst, and the second takes the remaining 0.2.
    float span = dt;
    while (span > 0) {
        const float step = std::min(span, std::max(0.0f, Duration - m_loopTime));
        // Rate 10 over 0.25 seconds adds 2.5: two particles now, and 0.5 carried over.
        m_emitDebt += Rate * step;
        const int n = int(m_emitDebt);
        m_emitDebt -= float(n);
        Emit(n);
        m_loopTime += step;
        span -= step;
        if (m_loopTime < Duration) break;
        if (!Looping) {
            m_emitting = false;
            break;
        }
        m_loopTime = 0;
        Emit(Burst);
    }
}

void ParticleEffect::Gather(std::vector<BillboardDraw>& out) const {
    const Transform& t = GetTransform();
    for (const Particle& p : m_particles) {
        const float life = std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f);
        BillboardDraw d;
        d.position = WorldSpace ? p.Position : t.TransformPoint(p.Position);
        d.velocity = WorldSpace ? p.Velocity : t.GetRotation() * p.Velocity;
        // EndSize is a factor: Size 0.2 and EndSize 3 give 0.4 at half of life.
        d.size = Size * (1.0f + (EndSize - 1.0f) * life);
        d.stretch = Stretch;
        d.color = Tint;
        if (FadeOut) d.color.a *= 1.0f - life;
        out.push_back(d);
    }
}

} // namespace ls
