/*
 * Works out a spray of particles from the clock instead of simulating it step by step. Play and
 * Stop only record times, and Collect derives every particle afresh from the elapsed time and a
 * hash. With no state kept per particle, skipped frames change nothing. A burst starts over
 * whenever its object becomes active.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// A small integer hash (the "lowbias32" mix), good enough to scatter particle directions.
unsigned Mix(unsigned x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Keeps the low 24 bits, which a float holds exactly, so the result runs from 0 to 1 inclusive.
float Unit(unsigned h) { return static_cast<float>(h & 0xffffffU) / static_cast<float>(0xffffffU); }

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

ParticleBurst* ParticleBurst::Add(GameObject* g, const ParticleLook& look) {
    auto* burst = g->AddComponent<ParticleBurst>();
    static_cast<ParticleLook&>(*burst) = look;
    return burst;
}

void ParticleBurst::OnAttached() {
    if (gameObject()->activeInHierarchy()) Play();
}

void ParticleBurst::OnActiveChanged(bool activeInHierarchy) {
    if (activeInHierarchy) Play();
}

void ParticleBurst::Play() {
    startTime_ = Time::timeAsDouble();
    stopTime_ = -1;
    // The count feeds the seed in Collect, so each play scatters differently.
    ++plays_;
    playing_ = true;
}

void ParticleBurst::Stop(bool clear) {
    if (!playing_) return;
    if (clear) {
        playing_ = false;
        return;
    }
    // Only the first soft stop counts. A burst that does not loop ignores it and lives out its
    // lifetime.
    if (stopTime_ < 0) stopTime_ = Time::timeAsDouble();
}

bool ParticleBurst::isPlaying() const {
    if (!playing_) return false;
    const double now = Time::timeAsDouble();
    if (loop && stopTime_ < 0) return true;
    // A stopped loop lasts one more lifetime, until the last particles born have died.
    const double end = (loop ? stopTime_ : startTime_) + lifetime;
    return now < end;
}

void ParticleBurst::Collect(double now, std::vector<Particle>& out) const {
    if (!playing_ || !enabled || count <= 0 || !(lifetime > 0)) return;
    const double elapsed = now - startTime_;
    if (elapsed < 0) return;
    const Transform* t = transform();
    const glm::mat4 toWorld = t->localToWorldMatrix();
    const unsigned seed = Mix(static_cast<unsigned>(gameObject()->id()) * 0x9e3779b9U + plays_);
    const float life = lifetime;
    for (int i = 0; i < count; ++i) {
        double age = elapsed;
        unsigned generation = 0;
        if (loop) {
            // Particle i is born at i/count of a lifetime, then again every lifetime.
            const double offset = static_cast<double>(i) / count * life;
            // With count 4 and lifetime 2, particle 1 has offset 0.5; at 3 seconds since is 2.5,
            // so generation is 1 and age 0.5.
            const double since = elapsed - offset;
            if (since < 0) continue;
            generation = static_cast<unsigned>(since / life);
            age = since - static_cast<double>(generation) * life;
            const double born = startTime_ + offset + static_cast<double>(generation) * life;
            if (stopTime_ >= 0 && born > stopTime_) continue;
        }
        if (age >= life) continue;
        const float a = static_cast<float>(age);
        const float k = a / life;

        // The hash stays the same from frame to frame, which keeps a particle on its path; a new
        // generation gives it a new one.
        unsigned h = Mix(seed ^ Mix(static_cast<unsigned>(i) * 0x85ebca6bU + generation * 0xc2b2ae35U));
        const float u1 = Unit(h), u2 = Unit(Mix(h + 1)), u3 = Unit(Mix(h + 2)), u4 = Unit(Mix(h + 3));
        // A direction over the sphere, squeezed towards +y by `upward`.
        const float phi = 6.2831853f * u1;
        // An upward of 0 covers the whole sphere, 0.5 the upper half, and 1 points straight up.
        const float yMin = -1 + 2 * std::clamp(upward, 0.0f, 1.0f);
        const float y = yMin + (1 - yMin) * u2;
        const float r = std::sqrt(std::max(0.0f, 1 - y * y));
        const Vector3 dir(r * std::cos(phi), y, r * std::sin(phi));
        const float v = speed * (0.5f + 0.5f * u3);

        const Vector3 local = dir * v * a;
        // The flight is in the object's space (its scale widens the spray); gravity pulls
        // straight down in the world whatever the object's turn.
        Particle p;
        p.position = Vector3(toWorld * glm::vec4(local, 1)) - Vector3(0, 0.5f * gravity * a * a, 0);
        // Sizes vary from 0.7 to 1.3 times and shrink towards 40% with age.
        p.size = size * (0.7f + 0.6f * u4) * (1 - 0.6f * k);
        p.spin = (u1 - 0.5f) * 12.0f * a + u2 * 6.28f;
        // The fixed 0.6 keeps the vector from having zero length, which could not be normalized.
        p.axis = glm::normalize(Vector3(u2 - 0.5f, 0.6f, u3 - 0.5f));
        p.color = Lerp(color, endColor, k);
        out.push_back(p);
    }
}

}  // namespace engine
