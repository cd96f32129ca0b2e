/*
 * Checks a particle effect from emission to drawing: random but repeatable starts, ageing and
 * death, motion, the particle cap, world-space placement and self-removal. A helper makes a burst
 * that stays quiet until a test plays it. Time then moves either through World::Frame, which
 * applies the time scale, or through a direct Step with an exact duration. The last test draws a
 * particle and reads pixels back.
 */
#include "engine/scene2d/ParticleBurst.h"

#include "tests/engine/scene2d/WorldScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using namespace scene2dtest;

namespace {

constexpr float kStep = 1.0f / 60;

// Makes a burst with 20 particles, lifetimes from 0.5 to 1 second and speeds from 1 to 3. Starting
// on its own is switched off, so the tests choose the moment. The world owns the object, so the
// pointer must not outlive it.
ParticleBurst* Burst(World& world, Vec3 position = {}) {
    GameObject* o = world.CreateObject("Burst");
    o->SetLocalPosition(position);
    auto* b = o->AddComponent<ParticleBurst>();
    b->playOnEnable = false;
    b->count = 20;
    b->lifetimeMin = 0.5f;
    b->lifetimeMax = 1.0f;
    b->speedMin = 1;
    b->speedMax = 3;
    return b;
}

std::vector<ParticleBurst::Particle> RunBurst(uint64_t seed, int frames) {
    World world;
    // The seed is set before Play, because that is when the particles draw their random values.
    world.random().Seed(seed);
    ParticleBurst* b = Burst(world);
    b->gravity = 9.8f;
    b->spinMin = -90;
    b->spinMax = 90;
    b->Play();
    for (int i = 0; i < frames; ++i) world.Frame(kStep);
    // Returns copies, as the world and its burst are gone once this function ends.
    return {b->particles().begin(), b->particles().end()};
}

// Compares floats exactly on purpose: the same seed and the same steps must repeat to the last
// bit.
bool Same(const std::vector<ParticleBurst::Particle>& a, const std::vector<ParticleBurst::Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].velocity != b[i].velocity || a[i].age != b[i].age ||
            a[i].lifetime != b[i].lifetime || a[i].rotation != b[i].rotation)
            return false;
    return true;
}

TEST(WorldParticleBurstTest, SameSeedSameBurst) {
    const auto a = RunBurst(42, 20), b = RunBurst(42, 20), c = RunBurst(43, 20);
    // 20 frames are a third of a second, less than the shortest lifetime of 0.5, so no particle
    // has died and the comparison covers the full burst.
    ASSERT_EQ(a.size(), 20u);
    EXPECT_TRUE(Same(a, b));
    EXPECT_FALSE(Same(a, c));
}

TEST(WorldParticleBurstTest, ParticlesAgeOnGameTimeAndDieAtTheirLifetime) {
    World world;
    ParticleBurst* b = Burst(world);
    b->Play();
    ASSERT_EQ(b->particles().size(), 20u);
    float longest = 0, shortest = 1e9f;
    for (const auto& p : b->particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
        EXPECT_EQ(p.age, 0);
        longest = std::max(longest, p.lifetime);
        shortest = std::min(shortest, p.lifetime);
    }
    // Stopped time stops them.
    world.time.timeScale = 0;
    // 120 frames would be two seconds, twice the longest lifetime, so surviving them shows that
    // ageing follows the time scale.
    for (int i = 0; i < 120; ++i) world.Frame(kStep);
    EXPECT_EQ(b->particles().size(), 20u);
    EXPECT_EQ(b->particles()[0].age, 0);

    world.time.timeScale = 1;
    // Stops just before the first death, then the next step of 2e-4 crosses it. The third step
    // brings the total to 1e-4 past the longest lifetime, when the last particle must be gone.
    b->Step(shortest - 1e-4f);
    EXPECT_EQ(b->particles().size(), 20u);
    b->Step(2e-4f);
    EXPECT_LT(b->particles().size(), 20u);
    b->Step(longest - shortest);
    EXPECT_TRUE(b->particles().empty());
    EXPECT_FALSE(b->IsAlive());
}

TEST(WorldParticleBurstTest, DirectionSpreadGravityAndDamping) {
    World world;
    ParticleBurst* b = Burst(world);
    b->angle = 0;
    b->spread = 60;  // within 30° of +x
    b->Play();
    for (const auto& p : b->particles()) {
        const float degrees = std::atan2(p.velocity.y, p.velocity.x) * 180 / 3.14159265f;
        // The spread is the full width of the cone, so 60 allows 30 to each side. The extra 0.001
        // absorbs rounding in atan2.
        EXPECT_LE(std::fabs(degrees), 30.001f);
        const float speed = p.velocity.Length();
        EXPECT_GE(speed, 1 - 1e-4f);
        EXPECT_LE(speed, 3 + 1e-4f);
    }
    // Empties the list so that particles()[0] below is the newly emitted one.
    b->Clear();

    b->spread = 0;
    b->speedMin = b->speedMax = 2;
    b->gravity = 10;
    b->damping = 0.5f;
    b->Emit(1);
    // Gravity adds -10 × 0.1 = -1 to the y velocity and damping leaves 95 percent. Moving with
    // that new velocity gives 1.9 × 0.1 = 0.19 across and -0.095 down; moving first would give 0.2
    // and 0.
    b->Step(0.1f);
    const auto& p = b->particles()[0];
    // Gravity first, then damping by 1 − 0.05, then the move.
    EXPECT_NEAR(p.velocity.x, 2 * 0.95f, 1e-5f);
    EXPECT_NEAR(p.velocity.y, -1 * 0.95f, 1e-5f);
    EXPECT_NEAR(p.position.x, 0.19f, 1e-5f);
    EXPECT_NEAR(p.position.y, -0.095f, 1e-5f);
}

TEST(WorldParticleBurstTest, MaxParticlesCapsEmission) {
    World world;
    ParticleBurst* b = Burst(world);
    b->maxParticles = 30;
    b->Play();
    // A second Play adds to the living particles. The 40 asked for are cut to 30, and the negative
    // Emit below changes nothing.
    b->Play();
    EXPECT_EQ(b->particles().size(), 30u);
    b->Emit(-4);
    EXPECT_EQ(b->particles().size(), 30u);
}

TEST(WorldParticleBurstTest, PlayOnEnableWaitsUntilPlacedAndWorldSpaceStaysBehind) {
    World world;
    GameObject* o = world.CreateObject("Flash");
    auto* b = o->AddComponent<ParticleBurst>();  // playOnEnable by default
    b->worldSpace = true;
    b->count = 5;
    b->spread = 0;
    b->speedMin = b->speedMax = 0;
    // Adding the component emits nothing yet. The burst comes with the first frame, when the
    // object already has its position.
    EXPECT_TRUE(b->particles().empty());
    o->SetLocalPosition({4, 2, 0});  // placed after being made, as an instantiated effect is
    world.Frame(kStep);
    ASSERT_EQ(b->particles().size(), 5u);
    EXPECT_EQ(b->particles()[0].position, (Vec2{4, 2}));
    o->SetLocalPosition({-4, 0, 0});
    // The object has moved, but the particle has no speed and stays where it was emitted.
    world.Frame(kStep);
    EXPECT_EQ(b->particles()[0].position, (Vec2{4, 2}));
}

TEST(WorldParticleBurstTest, WorldSpaceConeTurnsAndMirrorsWithTheObject) {
    World world;
    ParticleBurst* b = Burst(world);
    b->worldSpace = true;
    b->spread = 0;
    b->angle = 0;
    b->gameObject()->SetLocalScale({-2, 2, 1});
    b->Emit(1);
    // Speed is random, so x is compared with the particle's own length: equal and opposite means
    // it flies straight along -x.
    EXPECT_NEAR(b->particles()[0].velocity.x, -b->particles()[0].velocity.Length(), 1e-5f);
    b->Clear();
    b->gameObject()->SetLocalScale({1, 1, 1});
    b->gameObject()->SetLocalEulerAngles({0, 0, 90});
    b->Emit(1);
    EXPECT_NEAR(b->particles()[0].velocity.x, 0, 1e-5f);
    EXPECT_GT(b->particles()[0].velocity.y, 0);
}

TEST(WorldParticleBurstTest, DestroyWhenDoneRemovesTheEffect) {
    World world;
    ParticleBurst* b = Burst(world);
    b->destroyWhenDone = true;
    // A Ref turns empty once its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> ref(b->gameObject());
    for (int i = 0; i < 10; ++i) world.Frame(kStep);
    EXPECT_TRUE(ref) << "nothing played yet";
    b->Play();
    // 70 frames are about 1.17 seconds, enough for the longest lifetime of 1. The loop ends as
    // soon as the object is gone.
    for (int i = 0; i < 70 && ref; ++i) world.Frame(kStep);
    EXPECT_FALSE(ref);
}

TEST(WorldParticleBurstTest, ParticlesDrawFadingAndShrinking) {
    WorldScene scene;
    ParticleBurst* b = Burst(scene.world);
    b->shape = ParticleBurst::ParticleShape::Square;
    // No movement, a fixed lifetime and a single particle make size and colour at a given age
    // predictable.
    b->speedMin = b->speedMax = 0;
    b->lifetimeMin = b->lifetimeMax = 1;
    b->sizeStart = 1;
    b->sizeEnd = 0;
    b->colorStart = kRed;
    b->colorEnd = {1, 0, 0, 0};
    b->count = 1;
    b->Play();
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0, 0}), kRedRgb);
    // A square of size 1 reaches 0.5 from its centre, so 0.6 is already sky.
    EXPECT_EQ(scene.AtWorld({0.6f, 0.6f}), WorldScene::kSkyRgb);

    b->Step(0.5f);  // half size, half faded
    scene.Draw();
    EXPECT_TRUE(Near(scene.AtWorld({0, 0}), {144, 16, 16}, 2));
    // At size 0.5 the square reaches only 0.25, so this point, inside it at the start, is sky
    // again.
    EXPECT_EQ(scene.AtWorld({0, 0.4f}), WorldScene::kSkyRgb);

    // Brings the age to 1.1, past the lifetime of 1. The drawn count then confirms that nothing
    // was submitted, as opposed to something fully transparent.
    b->Step(0.6f);
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0, 0}), WorldScene::kSkyRgb);
    EXPECT_EQ(scene.world.Service<WorldRenderer>().lastFrame().drawn, 0);
}

}  // namespace
