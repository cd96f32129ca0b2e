/*
 * Simulates and draws a burst of short-lived particles. Emit adds them with random life, heading
 * and spin, Step ages, moves and removes them, and WorldBounds and Draw read the same list. The
 * worldSpace flag decides whether stored positions are in the world's frame or the object's, and
 * Emit, WorldBounds and Draw each choose their transform by it. Update steps the living particles
 * before it starts a pending burst.
 */
#include "engine/scene2d/ParticleBurst.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene2d/WorldTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
// A particle needs some life, or it would divide its age by zero.
constexpr float kMinLifetime = 1e-4f;

constexpr const char* kShapeNames[] = {"circle", "square"};

// Accepts the ends in either order: 5 and 2 draw from the range 2 to 5.
float RangeOf(Random& random, float a, float b) {
    return random.Range(std::min(a, b), std::max(a, b));
}

}  // namespace

void ParticleBurst::Fields(FieldVisitor& v) {
    v("count", count);
    v.NamedEnum("shape", shape, kShapeNames);
    v("playOnEnable", playOnEnable);
    v("lifetimeMin", lifetimeMin);
    v("lifetimeMax", lifetimeMax);
    v("speedMin", speedMin);
    v("speedMax", speedMax);
    v("angle", angle);
    v("spread", spread);
    v("radius", radius);
    v("gravity", gravity);
    v("damping", damping);
    v("sizeStart", sizeStart);
    v("sizeEnd", sizeEnd);
    v("colorStart", colorStart);
    v("colorEnd", colorEnd);
    v("spinMin", spinMin);
    v("spinMax", spinMax);
    v("worldSpace", worldSpace);
    v("unscaledTime", unscaledTime);
    v("destroyWhenDone", destroyWhenDone);
    v("maxParticles", maxParticles);
    RendererFields(v);
}

void ParticleBurst::Wake() {
    // Memory for the full limit is taken up front, so emitting does not reallocate unless
    // maxParticles is raised later.
    _particles.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleBurst::OnEnable() {
    Renderer2D::OnEnable();
    // Only a request is noted here; the next Update starts the burst, provided playOnEnable is
    // still set by then.
    if (playOnEnable) _playPending = true;
}

void ParticleBurst::Update() {
    // Stepping comes first so that particles born in this Update are not aged or moved until the
    // next one.
    Step(unscaledTime ? world().time.unscaledDeltaTime : world().time.deltaTime);
    if (_playPending && playOnEnable) {
        _playPending = false;
        Play();
    }
}

void ParticleBurst::Emit(int n) {
    // With a limit of 100 and 90 alive, Emit(20) adds 10. Room goes negative if the limit was
    // lowered below the living count, and then nothing is added.
    const int room = std::max(maxParticles, 0) - static_cast<int>(_particles.size());
    n = std::min(n, room);
    if (n <= 0) return;
    // World-space particles have the object's transform baked in at birth and stay behind when it
    // moves; the others keep local positions and follow it.
    const Affine2D toWorld = worldSpace ? ObjectToWorld(*gameObject()) : Affine2D::Identity();
    Random& random = world().random();
    for (int i = 0; i < n; ++i) {
        // Always the same six draws per particle, whatever the settings, so changing one setting
        // does not shift every later random number of the run.
        Particle p;
        p.lifetime = std::max(RangeOf(random, lifetimeMin, lifetimeMax), kMinLifetime);
        const float speed = RangeOf(random, speedMin, speedMax);
        // An angle of 90 with a spread of 60 gives directions from 60 to 120 degrees.
        const float direction = (angle + random.Range(-0.5f, 0.5f) * spread) * kDegreesToRadians;
        // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
        // radius, and that inner disc holds a quarter of the area.
        const float distance = std::max(radius, 0.0f) * std::sqrt(random.Value());
        const float around = random.Range(0.0f, 360.0f) * kDegreesToRadians;
        p.rotation = random.Range(0.0f, 360.0f);
        p.spin = RangeOf(random, spinMin, spinMax);

        const Vec2 offset{distance * std::cos(around), distance * std::sin(around)};
        Vec2 heading{std::cos(direction), std::sin(direction)};
        p.position = toWorld.Apply(offset);
        // In the world the object's rotation and mirroring turn the cone, its scale does not
        // change the speed.
        if (worldSpace) heading = toWorld.ApplyVector(heading).Normalized();
        p.velocity = heading * speed;
        _particles.push_back(p);
    }
    _played = true;
}

void ParticleBurst::Clear() {
    // _played stays set, so with destroyWhenDone a burst cleared after emitting destroys its
    // object at the next Step.
    _particles.clear();
}

void ParticleBurst::Step(float dt) {
    if (dt > 0) {
        // Damping 2 over 0.1 s keeps 0.8 of the velocity. The floor at zero makes a long frame
        // stop a particle rather than reverse it.
        const float keep = std::max(0.0f, 1.0f - damping * dt);
        size_t alive = 0;
        for (const Particle& old : _particles) {
            Particle p = old;
            p.age += dt;
            // Dropping at exactly the lifetime keeps the age ratio used in Draw below 1.
            if (p.age >= p.lifetime) continue;
            p.velocity.y -= gravity * dt;
            p.velocity = p.velocity * keep;
            p.position += p.velocity * dt;
            p.rotation += p.spin * dt;
            // Survivors are packed toward the front in their old order; the write position never
            // passes the one being read.
            _particles[alive++] = p;
        }
        _particles.resize(alive);
    }
    // This runs even when dt is zero. Without _played, an object that has not emitted yet would
    // count as finished and be destroyed.
    if (destroyWhenDone && _played && _particles.empty() && !gameObject()->IsDestroying())
        world().Destroy(gameObject());
}

bool ParticleBurst::WorldBounds(const Affine2D& objectToWorld, Rect& out) const {
    if (_particles.empty()) return false;
    // Starting from a real particle keeps the origin out of the box when the burst is far from it.
    Vec2 lo = _particles.front().position, hi = lo;
    for (const Particle& p : _particles) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
    }
    // Half the largest size, times √2 for a turned square's corners.
    const float pad = std::max(std::fabs(sizeStart), std::fabs(sizeEnd)) * 0.7072f;
    const Rect box{lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
    out = worldSpace ? box : TransformedBounds(objectToWorld, box);
    return true;
}

void ParticleBurst::Draw(WorldDrawContext& ctx) {
    const Affine2D& toScreen = worldSpace ? ctx.worldToScreen : ctx.objectToScreen;
    // Circles stay round: an uneven scale gives them its mean factor.
    const float pixelsPerUnit = std::sqrt(std::fabs(toScreen.Determinant()));
    for (const Particle& p : _particles) {
        const float t = p.age / p.lifetime;
        const float size = Lerp(sizeStart, sizeEnd, t);
        // A size that shrinks through zero ends the drawing early: from 4 to -1, nothing is drawn
        // once t reaches 0.8.
        if (!(size > 0)) continue;
        const Color c = Shade(Color::Lerp(AsColor(colorStart), AsColor(colorEnd), t));
        if (c.a <= 0) continue;
        if (shape == ParticleShape::Circle) {
            // Size is a diameter. With axis scales of 2 and 8 the factor is 4, so size 3 gives a
            // radius of 6 pixels.
            ctx.renderer.FillCircle(toScreen.Apply(p.position), size * 0.5f * pixelsPerUnit, c);
            continue;
        }
        // Unlike circles, squares go through the full transform, so uneven scale and mirroring
        // show in their corners.
        const Affine2D square =
            toScreen * Affine2D::TRS(p.position, p.rotation * kDegreesToRadians, {size, size});
        ctx.points.clear();
        for (Vec2 corner : {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}})
            ctx.points.push_back(square.Apply(corner));
        ctx.renderer.FillConvexPolygon(ctx.points, c);
    }
}

}  // namespace engine
