#pragma once
// A burst of small cubes flying out from the object: the die's and the units' destroy
// puffs, the pad's removal, the wall's dust and win confetti.
//
// Put it on an effect object and activate the object: every activation (SetActive(true)
// on it or on an ancestor, or the object's creation while active) restarts the burst,
// so a pooled effect plays again each time it is shown. Play() restarts it by hand.
//
//   auto* fx = GameObject::Create("EffectDestory", unit);
//   ParticleBurst::Add(fx, {.color = {1, 0.4f, 0.2f, 1}, .count = 14, .speed = 4});
//   fx->SetActive(false);            // later: fx->SetActive(true) plays it
//
// The particles live in the object's space (they follow it if it moves) and fall under
// `gravity`. Each particle flies in a fixed direction drawn from a hash of the object
// and the play count, not from the game's random source, so showing effects never
// changes the game's draws (and a headless run replays a windowed one). With `loop` the
// burst keeps emitting `count` particles per `lifetime`, evenly spread in time (dust).
// The game clock drives it: a paused game (Time stands still) freezes the particles.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// How a burst looks and moves. Fields in this order, so a builder can name the ones it
// changes: {.color = ..., .count = 16, .unlit = true}.
struct ParticleLook {
    Color color{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};  // colour (and alpha) at the end of a particle's life
    int count = 12;
    float speed = 3;             // units per second at launch (each particle 50..100 %)
    float lifetime = 0.8f;       // seconds
    float size = 0.18f;          // cube edge in units at birth; shrinks to 40 % at death
    float gravity = 6;           // units per second squared, downwards
    float upward = 0.5f;         // 0: directions over the whole sphere; 0.5: upper half; 1: straight up
    bool loop = false;
    bool unlit = false;
};

class ParticleBurst : public Component, public ParticleLook {
public:
    // Puts a burst with `look` on `g` (playing at once if `g` is active).
    static ParticleBurst* Add(GameObject* g, const ParticleLook& look);

    bool enabled = true;

    // Restarts the burst now.
    void Play();
    // Stops emitting; particles already out fade away unless `clear`.
    void Stop(bool clear = false);
    // True while any particle is alive (or, looping, while emitting).
    bool isPlaying() const;

    struct Particle {
        Vector3 position;  // world space
        float size = 0;
        float spin = 0;    // radians about the particle's own axis
        Vector3 axis{0, 1, 0};
        Color color;
    };
    // The living particles at game time `now` (the renderer draws them).
    void Collect(double now, std::vector<Particle>& out) const;

private:
    void OnAttached() override;
    void OnActiveChanged(bool activeInHierarchy) override;

    double startTime_ = 0;
    double stopTime_ = -1;  // < 0: still emitting (looping)
    unsigned plays_ = 0;
    bool playing_ = false;
};

}  // namespace engine
