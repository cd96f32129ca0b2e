/*
 * Steps tweens through a real World and checks the values they write, the callbacks they fire and
 * when they leave the active list. A test creates tweens, advances time with world.Frame, then
 * reads the target or a TweenHandle; creation alone moves nothing. Getters, setters and callbacks
 * mostly capture test locals by reference, so no frame may run once those locals are gone while
 * their tween is still active. Exact comparisons are deliberate wherever a tween must land on its
 * end or rest value.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

// A component with one plain value, so a tween can be tied to a component instead of to the object
// that owns it.
class Holder : public Component {
public:
    float value = 0;
};

// The test framework builds a new fixture for each test, so no tween carries over to the next one.
// The tween functions take no world argument and rely on the current one, so this member has to
// exist before a test creates a tween.
class TweenTest : public ::testing::Test {
protected:
    // Frames of `step` real seconds; binary fractions keep the arithmetic exact.
    void Run(float seconds, float step = 0.25f) {
        // Rounds instead of truncating: with a step of 1/60 the quotient can fall just under a
        // whole number, and a plain cast would then lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) world.Frame(step);
    }
    World world;
};

// The functions it hands out capture this, so the box must outlive its tween and stay in place; a
// copy would not receive the writes.
struct FloatBox {
    float v = 0;
    std::function<float()> Get() {
        return [this] { return v; };
    }
    std::function<void(float)> Set() {
        return [this](float x) { v = x; };
    }
};

}  // namespace

// The tweens last 0.3 s at most and the run takes 30 frames of 1/60 s, so all have time to finish.
// Computing start + (end - start) in floats can miss the end by a rounding error, and the exact
// comparisons below would catch that.
TEST_F(TweenTest, EveryKindLandsExactlyOnItsEndValue) {
    FloatBox f{0.1f}, fill{0.2f}, instant{1};
    Vec3 vec{0.1f, 0.2f, 0.3f};
    Rgba colour{0.1f, 0.2f, 0.3f, 1};
    float fillHighest = 0;
    GameObject* mover = world.CreateObject("mover");
    mover->SetLocalPosition({0.3f, 0.6f, 0});
    GameObject* parent = world.CreateObject("parent");
    // An offset parent makes local and world positions differ, so a MoveLocal that wrote world
    // coordinates would fail the check on the child.
    parent->SetLocalPosition({10, -3, 0});
    GameObject* child = world.CreateObject("child", parent);
    GameObject* xOnly = world.CreateObject("xOnly");
    xOnly->SetLocalPosition({1, 2, 3});
    GameObject* scaler = world.CreateObject("scaler");
    GameObject* spinner = world.CreateObject("spinner");
    GameObject* jumper = world.CreateObject("jumper");
    float jumpHighest = 0;

    tween::To(f.Get(), f.Set(), 0.7f, 0.3f);
    tween::To([&] { return vec; }, [&](Vec3 v) { vec = v; }, Vec3{-4.1f, 0.7f, 2.9f}, 0.3f)
        .SetEase(Ease::OutBack);
    tween::ColorTo([&] { return colour; }, [&](Rgba c) { colour = c; }, Rgba{0.9f, 0.35f, 0.05f, 0}, 0.3f)
        .SetEase("InOutSine");
    // The requested end of 1.7 is above a full fill and must land on 1. The setter also records
    // the highest value written, so an overshoot in the middle of the tween is caught too.
    tween::FillTo(
        fill.Get(), [&](float v) { fillHighest = std::max(fillHighest, fill.v = v); }, 1.7f, 0.3f)
        .SetEase(Ease::OutBack);
    // With a duration of zero there is no elapsed fraction to compute, yet the end value must
    // still be written.
    tween::To(instant.Get(), instant.Set(), 5.5f, 0);
    tween::Move(mover, {3.3f, -1.7f, 0.1f}, 0.3f).SetEase(Ease::InOutBounce);
    tween::MoveLocal(child, {0.7f, 0.9f, 0}, 0.3f);
    tween::MoveX(xOnly, 4.4f, 0.3f).SetEase(Ease::OutElastic);
    tween::Scale(scaler, 1.35f, 0.3f).SetEase(Ease::InOutQuint);
    tween::Rotate(spinner, 123.4f, 0.3f);
    tween::Jump(jumper, {2.2f, 0.3f, 0}, 1.5f, 2, 0.3f).OnUpdate([&] {
        jumpHighest = std::max(jumpHighest, jumper->position().y);
    });
    Run(0.5f, 1 / 60.f);

    EXPECT_EQ(f.v, 0.7f);
    EXPECT_EQ(vec, (Vec3{-4.1f, 0.7f, 2.9f}));
    EXPECT_EQ(colour, (Rgba{0.9f, 0.35f, 0.05f, 0}));
    EXPECT_EQ(fill.v, 1.0f);
    EXPECT_LE(fillHighest, 1.0f);  // OutBack overshoots, a fill may not
    EXPECT_EQ(instant.v, 5.5f);
    EXPECT_EQ(mover->position(), (Vec3{3.3f, -1.7f, 0.1f}));
    EXPECT_EQ(child->localPosition(), (Vec3{0.7f, 0.9f, 0}));
    EXPECT_EQ(xOnly->position(), (Vec3{4.4f, 2, 3}));
    EXPECT_EQ(scaler->localScale(), (Vec3{1.35f, 1.35f, 1.35f}));
    EXPECT_EQ(spinner->localEulerAngles().z, 123.4f);
    EXPECT_EQ(jumper->position(), (Vec3{2.2f, 0.3f, 0}));
    // Each of the two jumps lasts 0.15 s, about nine frames, so the samples may miss the 1.5 peak
    // itself; hence the lower bound of 1.2.
    EXPECT_GT(jumpHighest, 1.2f);
    // Finished tweens must also leave the active list, not just stop writing.
    EXPECT_EQ(world.Service<Tweens>().ActiveCount(), 0u);
}

TEST_F(TweenTest, StartsOnTheNextStepAndReadsItsStartAfterTheDelay) {
    FloatBox f;
    int starts = 0;
    tween::To(f.Get(), f.Set(), 1, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    EXPECT_EQ(starts, 0);
    world.Frame(0.25f);
    EXPECT_EQ(starts, 0);
    f.v = 0.5f;  // someone moves the value while the tween waits
    world.Frame(0.25f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(f.v, 0.5f);
    // The start was read as 0.5 when the delay ran out, so half of the duration gives 0.5 + (1 -
    // 0.5) * 0.5 = 0.75. A start read at creation would give 0.5.
    Run(0.5f);
    EXPECT_FLOAT_EQ(f.v, 0.75f);

    // The default ease is OutQuad: half the time covers three quarters of the way.
    FloatBox g;
    tween::To(g.Get(), g.Set(), 1, 1);
    EXPECT_EQ(g.v, 0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(g.v, 0.75f);
}

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
    // At 1.5 s each tween is halfway through its second loop: Restart is at 0.5 again, Yoyo is at
    // 0.5 on the way back, and Incremental has added a loop, 1 + 0.5. A Yoyo with an even loop
    // count ends on the start value, with an odd one on the end value.
    struct Case {
        int loops;
        LoopType type;
        float afterOneAndAHalf, atEnd;
    } cases[] = {
        {3, LoopType::Restart, 0.5f, 1},
        {2, LoopType::Yoyo, 0.5f, 0},
        {3, LoopType::Yoyo, 0.5f, 1},
        {3, LoopType::Incremental, 1.5f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        FloatBox f;
        int completes = 0;
        tween::To(f.Get(), f.Set(), 1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completes;
        });
        Run(1.5f);
        EXPECT_FLOAT_EQ(f.v, c.afterOneAndAHalf);
        EXPECT_EQ(completes, 0);
        // Runs one second past the last loop; for 3 loops that is 2.5 s more, 4 s in all. This
        // shows that OnComplete does not fire again, and the tween is over before f goes out of
        // scope.
        Run(static_cast<float>(c.loops) - 1.5f + 1);
        EXPECT_EQ(f.v, c.atEnd);
        EXPECT_EQ(completes, 1);
    }

    // Endless: never completes by itself; completing it jumps to the end of the loop it is in.
    FloatBox f;
    int completes = 0;
    TweenHandle h =
        tween::To(f.Get(), f.Set(), 1, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            ++completes;
        });
    // Twenty full loops are an even number, so the twenty-first runs forward and stands at 0.25.
    // Completing it therefore lands on 1, not on 0.
    Run(20.25f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(f.v, 0.25f);
    h.Complete();
    EXPECT_EQ(f.v, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RealTimeRunsWhileGameTimeIsStopped) {
    FloatBox game, unscaled, real;
    tween::To(game.Get(), game.Set(), 1, 1).SetEase(Ease::Linear);
    tween::To(unscaled.Get(), unscaled.Set(), 1, 1).SetUnscaled();
    tween::To(real.Get(), real.Set(), 1, 1).SetTimeBase(TimeBase::Real);
    // Set before the first frame, so the game-time tween gets no time at all while the other two
    // run to their end.
    world.time.timeScale = 0;
    Run(1.5f);
    EXPECT_EQ(game.v, 0);
    EXPECT_EQ(unscaled.v, 1);
    EXPECT_EQ(real.v, 1);
    // At double speed a frame of 0.25 s brings 0.5 s of game time, so two frames finish the
    // one-second tween that had stood still.
    world.time.timeScale = 2;
    Run(0.25f);
    EXPECT_FLOAT_EQ(game.v, 0.5f);
    Run(0.25f);
    EXPECT_EQ(game.v, 1);
}

TEST_F(TweenTest, PunchAndShakeSwingAndComeBackExactlyToRest) {
    const Vec3 restScale{1.3f, 0.7f, 1}, restPos{2.5f, -1.25f, 0.5f}, restAngles{0, 0, 15};
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    GameObject* c = world.CreateObject("c");
    GameObject* d = world.CreateObject("d");
    a->SetLocalScale(restScale);
    b->SetLocalPosition(restPos);
    c->SetLocalPosition(restPos);
    d->SetLocalEulerAngles(restAngles);
    // Mind the argument order: punches take the strength before the duration, shakes take the
    // duration first.
    tween::PunchScale(a, {0.3f, 0.3f, 0.3f}, 0.25f, 1, 1);
    tween::PunchPosition(b, {0, 10, 0}, 0.5f, 10, 0.5f);
    tween::ShakePosition(c, 0.3f, 0.5f);
    tween::ShakeRotation(d, 0.5f, Vec3{0, 0, 35}, 12);

    float punchUp = 0, punchDown = 0, bDown = 0, shakeX = 0, shakeY = 0, shakeZ = 0, spin = 0;
    // Forty frames of 1/60 s are about 0.67 s, longer than the longest effect here (0.5 s), so the
    // rest values are compared after all four have ended.
    for (int i = 0; i < 40; ++i) {
        world.Frame(1 / 60.f);
        punchUp = std::max(punchUp, a->localScale().x - restScale.x);
        punchDown = std::min(punchDown, a->localScale().x - restScale.x);
        bDown = std::min(bDown, b->localPosition().y - restPos.y);
        shakeX = std::max(shakeX, std::abs(c->localPosition().x - restPos.x));
        shakeY = std::max(shakeY, std::abs(c->localPosition().y - restPos.y));
        shakeZ = std::max(shakeZ, std::abs(c->localPosition().z - restPos.z));
        spin = std::max(spin, std::abs(d->localEulerAngles().z - restAngles.z));
        // The shake strength has only a z part, so the x angle must not move in any frame.
        EXPECT_EQ(d->localEulerAngles().x, 0);
    }
    // Punch: out to most of the punch, back past the rest value (elasticity 1), never beyond the punch.
    EXPECT_GT(punchUp, 0.2f);
    EXPECT_LE(punchUp, 0.3f);
    EXPECT_LT(punchDown, -0.05f);
    EXPECT_GT(bDown, -0.5f * 10 - 1e-4f);  // the far side is scaled by the elasticity
    EXPECT_LT(bDown, 0);
    EXPECT_GT(shakeX + shakeY, 0.2f);
    EXPECT_LE(shakeX, 0.5f);
    EXPECT_LE(shakeY, 0.5f);
    EXPECT_EQ(shakeZ, 0);  // a single strength shakes the screen plane only
    EXPECT_GT(spin, 5);
    EXPECT_LE(spin, 35);

    // The rest values must come back bit for bit. Even a small leftover would add up when effects
    // are played on the same object again and again.
    EXPECT_EQ(a->localScale(), restScale);
    EXPECT_EQ(b->localPosition(), restPos);
    EXPECT_EQ(c->localPosition(), restPos);
    EXPECT_EQ(d->localEulerAngles(), restAngles);
}

// Each call builds its own world, so the two runs with seed 7 share nothing but the seed. This is
// a plain TEST because the fixture would add another world.
TEST(TweenShakeTest, RepeatsWithTheSameSeed) {
    auto samples = [](uint64_t seed) {
        World world;
        // Seeded before the shake is created, so that the random numbers it uses all come after
        // the seed.
        world.random().Seed(seed);
        GameObject* o = world.CreateObject("cam");
        tween::ShakePosition(o, 0.5f, 1.0f);
        std::vector<float> out;
        for (int i = 0; i < 30; ++i) {
            world.Frame(1 / 60.f);
            out.push_back(o->localPosition().x);
            out.push_back(o->localPosition().y);
        }
        return out;
    };
    EXPECT_EQ(samples(7), samples(7));
    EXPECT_NE(samples(7), samples(8));
}

TEST_F(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    FloatBox a, b, c;
    int aComplete = 0, aKill = 0, bComplete = 0, bKill = 0, cStart = 0, cComplete = 0;
    TweenHandle ha =
        tween::To(a.Get(), a.Set(), 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++aComplete; }).OnKill([&] {
            ++aKill;
        });
    TweenHandle hb =
        tween::To(b.Get(), b.Set(), 0.3f, 1).OnComplete([&] { ++bComplete; }).OnKill([&] { ++bKill; });
    Run(0.25f);
    // Killing leaves the value where the last frame put it, here 0.25, and fires OnKill but not
    // OnComplete.
    ha.Kill();
    EXPECT_EQ(a.v, 0.25f);
    EXPECT_EQ(aComplete, 0);
    EXPECT_EQ(aKill, 1);
    EXPECT_FALSE(ha.IsActive());

    // Completing writes the end value at once, without waiting for a frame, and fires both
    // OnComplete and OnKill.
    hb.Complete();
    EXPECT_EQ(b.v, 0.3f);
    EXPECT_EQ(bComplete, 1);
    EXPECT_EQ(bKill, 1);
    // The tween has ended, so further calls through its handle must do nothing; the counters below
    // stay at 1.
    hb.Complete();
    hb.Kill(true);
    Run(1.5f);
    EXPECT_EQ(a.v, 0.25f);
    EXPECT_EQ(b.v, 0.3f);
    EXPECT_EQ(bComplete, 1);
    EXPECT_EQ(bKill, 1);

    // Completing a tween that has not begun yet still reads its start and ends on the end value.
    c.v = 2;
    // A relative end is added to the start value: 2 + 0.5 = 2.5. Complete skips the three-second
    // delay but still fires OnStart.
    Tween& tc = tween::To(c.Get(), c.Set(), 0.5f, 1)
                    .SetRelative()
                    .SetDelay(3)
                    .OnStart([&] { ++cStart; })
                    .OnComplete([&] { ++cComplete; });
    tc.Complete();
    EXPECT_EQ(c.v, 2.5f);
    EXPECT_EQ(cStart, 1);
    EXPECT_EQ(cComplete, 1);
    EXPECT_FALSE(TweenHandle{}.IsActive());
    TweenHandle{}.Kill();  // an empty handle is harmless
}

TEST_F(TweenTest, KillTweensOfReachesOnlyThatTarget) {
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    Holder* holder = b->AddComponent<Holder>();
    tween::Move(a, {1, 2, 0}, 1);
    tween::Scale(a, 2, 1);
    tween::Move(b, {5, 0, 0}, 1);
    // A tween made from a getter and a setter names no target here, so SetTarget is what lets
    // KillTweensOf and IsTweening find it through the holder. The lambdas copy the pointer, not
    // the component.
    tween::To([=] { return holder->value; }, [=](float v) { holder->value = v; }, 9, 1).SetTarget(holder);
    Run(0.25f);
    EXPECT_TRUE(tween::IsTweening(a));
    EXPECT_TRUE(tween::IsTweening(holder));

    // The return value counts the tweens killed, here the move and the scale. Passing true sends
    // them to their end values first.
    EXPECT_EQ(tween::KillTweensOf(a, true), 2);
    EXPECT_EQ(a->position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(a->localScale(), (Vec3{2, 2, 2}));
    EXPECT_FALSE(tween::IsTweening(a));
    EXPECT_TRUE(tween::IsTweening(b));  // the object's own tweens, not its components'

    const float held = holder->value;
    EXPECT_EQ(tween::KillTweensOf(holder), 1);
    Run(0.5f);
    EXPECT_EQ(holder->value, held);
    EXPECT_EQ(tween::KillTweensOf(holder), 0);
    EXPECT_EQ(tween::KillTweensOf(nullptr), 0);
    // The move on b is the one left: killing the tweens of its component did not touch it.
    EXPECT_EQ(world.Service<Tweens>().ActiveCount(), 1u);
}

TEST_F(TweenTest, ATweenDiesQuietlyWithItsTarget) {
    GameObject* a = world.CreateObject("a");
    int updates = 0, completes = 0, kills = 0;
    TweenHandle h = tween::Move(a, {4, 0, 0}, 1)
                        .OnUpdate([&] { ++updates; })
                        .OnComplete([&] { ++completes; })
                        .OnKill([&] { ++kills; });
    Run(0.25f);
    EXPECT_EQ(updates, 1);
    world.Destroy(a);  // takes effect at the end of the frame; the tween must not wait for that
    Run(1.5f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
    // Losing the target is not the same as Kill: not even OnKill fires, so cleanup that must
    // always run cannot depend on that callback.
    EXPECT_EQ(kills, 0);
    EXPECT_FALSE(h.IsActive());

    // A component target gone before the tween begins: its getter is never called.
    GameObject* b = world.CreateObject("b");
    Holder* holder = b->AddComponent<Holder>();
    int reads = 0, writes = 0;
    TweenHandle held =
        tween::To([&] { return ++reads, holder->value; }, [&](float v) { ++writes, holder->value = v; }, 1, 1)
            .SetTarget(holder)
            .SetDelay(0.5f);
    // Only half of the 0.5 s delay passes, so the tween is still waiting when its target goes.
    Run(0.25f);
    world.Destroy(holder);
    Run(1.5f);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(held.IsActive());
}

// Callbacks change the set of tweens while it is being stepped. The first tween ends in the first
// frame and kills the one on b before its turn, so b must get no update even in that same frame.
TEST_F(TweenTest, CallbacksMayKillAndStartTweensWhileStepping) {
    GameObject* b = world.CreateObject("b");
    GameObject* c = world.CreateObject("c");
    FloatBox a;
    int killed = -1, bUpdates = 0;
    TweenHandle started;
    tween::To(a.Get(), a.Set(), 1, 0.25f).OnComplete([&] {
        killed = tween::KillTweensOf(b);
        started = tween::Move(c, {8, 0, 0}, 0.5f).SetEase(Ease::Linear);
    });
    tween::Move(b, {5, 0, 0}, 1).OnUpdate([&] { ++bUpdates; });  // stepped after the killer
    world.Frame(0.25f);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(bUpdates, 0);
    EXPECT_TRUE(started.IsActive());
    EXPECT_EQ(c->position(), (Vec3{0, 0, 0}));  // begins on the next step, not inside the callback
    // The new tween gets its first 0.25 s of 0.5 s here, which is half of the way to 8.
    world.Frame(0.25f);
    EXPECT_EQ(c->position(), (Vec3{4, 0, 0}));
    EXPECT_EQ(bUpdates, 0);

    // A tween completing itself from its own update fires OnComplete once, without recursing.
    FloatBox d;
    int completes = 0;
    TweenHandle self;
    // The lambda takes self by reference because the handle is assigned only after the lambda has
    // been built; a copy would hold an empty handle and complete nothing.
    self =
        tween::To(d.Get(), d.Set(), 3, 1).OnUpdate([&] { self.Complete(); }).OnComplete([&] { ++completes; });
    world.Frame(0.25f);
    EXPECT_EQ(d.v, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, AnUnknownEaseNameIsLoggedAndIgnored) {
    FloatBox f;
    // Remembers the log position, so that only lines written from here on are searched.
    const int64_t before = Log::LastIndex();
    // InCubic is set first because it differs from the default OutQuad: this tells keeping the
    // previous ease apart from falling back to the default.
    Tween& t = tween::To(f.Get(), f.Set(), 1, 1).SetEase(Ease::InCubic).SetEase("Wobbly");
    EXPECT_EQ(t.ease(), Ease::InCubic);
    bool logged = false;
    for (const LogLine& line : Log::Since(before))
        logged |= line.text.find("unknown ease 'Wobbly'") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(t.SetEase("OutBounce").ease(), Ease::OutBounce);
}

// Does not use the fixture, whose World member would already be the current one.
TEST(TweenNoWorldTest, MissingWorldOrObjectGivesAnInertTween) {
    // The rest of the test makes sense only without a current world, so it stops here if one
    // exists.
    ASSERT_EQ(World::Current(), nullptr);
    float v = 0;
    // The call still returns a tween that can be chained on, so callers need no null check. It
    // never runs, and OnComplete fails the test if it fires.
    Tween& t =
        tween::To([&] { return v; }, [&](float x) { v = x; }, 1, 1).SetDelay(1).OnComplete([] { FAIL(); });
    EXPECT_FALSE(t.IsActive());
    // A world created afterwards must not pick up the earlier tween: v is still 0 after a frame.
    World world;
    Tween& m = tween::Move(nullptr, {1, 1, 0}, 1).SetLoops(3);
    EXPECT_FALSE(m.IsActive());
    world.Frame(0.25f);
    EXPECT_EQ(v, 0);
}
