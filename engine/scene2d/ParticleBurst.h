#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vec.h"
#include "engine/scene2d/Renderer2D.h"

#include <span>
#include <vector>

namespace engine {

// Bursts of small circles or squares flying out of the object: muzzle flashes, blood, gold. Each
// particle draws its lifetime, speed, direction and spin from the world's random source when it is
// emitted, so a seeded run repeats exactly, then moves on game time (real time with unscaledTime):
// gravity pulls it, damping slows it, and its size and colour go from the start to the end values
// over its life.
//
//   { "type": "ParticleBurst", "count": 14, "shape": "circle", "speedMin": 2, "speedMax": 5,
//     "angle": 90, "spread": 120, "gravity": 9, "lifetimeMin": 0.3, "lifetimeMax": 0.6,
//     "sizeStart": 0.12, "sizeEnd": 0.02, "colorStart": "#B0161E", "colorEnd": "#5A0A0E00",
//     "sortingLayer": "Effects", "destroyWhenDone": true }
//
// Angles are degrees counter-clockwise from the object's +x (90 is up); `spread` is the full width
// of the cone around `angle` (360: every way). A mirrored object (x scale −1) mirrors the cone.
//
// Space: by default particles live in the object's space and move with it (a burst on scrolling
// ground scrolls away with it); there sizes, speeds and gravity are in the object's units and
// gravity pulls along its −y. With worldSpace they are placed in the world when emitted, stay where
// they are when the object moves, and gravity pulls along the world's −y; units are world units.
//
// The shared fields of Renderer2D apply (tint and material shade every particle).
class ParticleBurst : public Renderer2D {
public:
    enum class ParticleShape { Circle, Square };

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float rotation = 0;  // degrees; squares only
        float spin = 0;      // degrees per second
    };

    int count = 12;  // particles per Play()
    ParticleShape shape = ParticleShape::Circle;
    bool playOnEnable = true;
    float lifetimeMin = 0.4f, lifetimeMax = 0.8f;  // seconds
    float speedMin = 2, speedMax = 4;              // units per second
    float angle = 90;
    float spread = 360;
    float radius = 0;                      // particles start anywhere within this distance of the object
    float gravity = 0;                     // units per second², downwards
    float damping = 0;                     // share of the speed lost per second
    float sizeStart = 0.15f, sizeEnd = 0;  // diameter of a circle, side of a square, in units
    Rgba colorStart;
    Rgba colorEnd{1, 1, 1, 0};
    float spinMin = 0, spinMax = 0;  // degrees per second
    bool worldSpace = false;
    bool unscaledTime = false;
    // Destroys the object once a burst has played and its last particle has died (one-shot effects
    // instantiated from a template).
    bool destroyWhenDone = false;
    // Particles beyond this many alive are not emitted; the storage is made once, at this size.
    int maxParticles = 256;

    void Fields(FieldVisitor& v) override;
    void Wake() override;
    // With playOnEnable, the burst plays on the next Update, after whoever enabled or instantiated
    // the object has put it in place.
    void OnEnable() override;
    void Update() override;

    // Emits `count` particles.
    void Play() { Emit(count); }
    // Emits n particles now (as many as fit under maxParticles).
    void Emit(int n);
    // Removes every particle at once.
    void Clear();
    bool IsAlive() const { return !_particles.empty(); }
    std::span<const Particle> particles() const { return _particles; }
    // Advances every particle by dt seconds (what Update does with the frame's time).
    void Step(float dt);

    bool WorldBounds(const Affine2D& objectToWorld, Rect& out) const override;
    void Draw(WorldDrawContext& ctx) override;

private:
    std::vector<Particle> _particles;
    bool _played = false;
    // playOnEnable waits for the next Update: whoever instantiated the effect places it first.
    bool _playPending = false;
};

}  // namespace engine
