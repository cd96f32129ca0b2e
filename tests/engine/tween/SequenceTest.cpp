#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

class TweenSequenceTest : public ::testing::Test {
protected:
    void Run(float seconds, float step = 0.25f) {
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) world.Frame(step);
    }
    // A linear float tween that notes its start and completion in the log.
    Tween& Track(const char* name, float& value, float end, float duration) {
        return tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { log.push_back(std::string(name) + ".start"); })
            .OnComplete([this, name] { log.push_back(std::string(name) + ".complete"); });
    }
    World world;
    std::vector<std::string> log;
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(TweenSequenceTest, AppendedStepsPlayInOrderAndJoinOverlaps) {
    float x = 0, y = 0, z = 0;
    tween::Sequence()
        .Append(Track("x", x, 1, 1))
        .Join(Track("y", y, 1, 0.5f))
        .AppendCallback([this] { log.push_back("callback"); })
        .AppendInterval(0.5f)
        .Append(Track("z", z, 2, 1))
        .OnComplete([this] { log.push_back("sequence.complete"); });
    Run(0.25f);
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(y, 0.5f);  // joined: starts with x, runs twice as fast
    EXPECT_EQ(z, 0);
    Run(0.5f);
    EXPECT_EQ(log, (V{"x.start", "y.start", "y.complete"}));
    Run(0.5f);  // 1.25 s: x done, callback passed, in the interval
    EXPECT_EQ(x, 1);
    EXPECT_EQ(z, 0);
    EXPECT_EQ(log.back(), "callback");
    Run(0.75f);
    EXPECT_EQ(z, 1);
    Run(1);
    EXPECT_EQ(z, 2);
    EXPECT_EQ(log, (V{"x.start", "y.start", "y.complete", "x.complete", "callback", "z.start", "z.complete",
                      "sequence.complete"}));
}

TEST_F(TweenSequenceTest, InsertAndPrependPlaceByTime) {
    float a = 0, b = 0;
    Sequence& s = tween::Sequence();
    s.Append(Track("a", a, 1, 1)).Insert(0.5f, Track("b", b, 1, 1)).PrependInterval(0.5f);
    EXPECT_EQ(s.duration(), 2.0f);
    const TweenHandle h = s;  // the sequence itself is gone once it ends
    Run(0.5f);
    EXPECT_EQ(a, 0);
    Run(0.5f);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0);
    Run(0.5f);
    EXPECT_EQ(b, 0.5f);
    Run(0.5f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenSequenceTest, AStepAcrossSeveralEntriesKeepsTheirOrder) {
    // One long frame passes the whole timeline: each tween starts from where the last one left it.
    GameObject* o = world.CreateObject("o");
    tween::Sequence()
        .Append(tween::Scale(o, 0, 0.1f))
        .AppendCallback([&] { log.push_back(std::to_string(o->localScale().x)); })
        .Append(tween::Scale(o, 1, 0.1f).SetEase(Ease::Linear))
        .Append(tween::PunchScale(o, {0.3f, 0.3f, 0.3f}, 0.1f, 1, 1));
    world.Frame(0.25f);
    world.Frame(0.25f);
    EXPECT_EQ(log, (V{"0.000000"}));
    EXPECT_EQ(o->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenSequenceTest, WholeSequencesLoop) {
    float yoyo = 0;
    int completes = 0;
    tween::Sequence()
        .Append(Track("a", yoyo, 1, 0.5f))
        .Append(Track("b", yoyo, 3, 0.5f))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completes; });
    Run(1);
    EXPECT_EQ(yoyo, 3);
    Run(0.25f);
    EXPECT_EQ(yoyo, 2);  // playing back through b
    Run(0.5f);
    EXPECT_EQ(yoyo, 0.5f);  // and through a
    Run(0.5f);
    EXPECT_EQ(yoyo, 0);
    EXPECT_EQ(completes, 1);

    // Restart, endlessly: a pause, then a punch; each loop rewinds to the rest value.
    GameObject* bubble = world.CreateObject("bubble");
    int loops = 0;
    tween::Sequence()
        .AppendInterval(0.5f)
        .Append(tween::PunchScale(bubble, {0.15f, 0.15f, 0.15f}, 1, 1, 1))
        .AppendCallback([&] { ++loops; })
        .SetLoops(-1);
    Run(1.5f);
    EXPECT_EQ(bubble->localScale(), Vec3::One());
    Run(0.75f);  // 0.25 s into the second punch
    EXPECT_NE(bubble->localScale(), Vec3::One());
    Run(0.75f);
    EXPECT_EQ(loops, 2);
    EXPECT_TRUE(tween::IsTweening(bubble));
    // Killing the bubble's tweens takes its only tween out of the sequence, which then ends too.
    EXPECT_EQ(tween::KillTweensOf(bubble, true), 1);
    EXPECT_EQ(bubble->localScale(), Vec3::One());
    EXPECT_FALSE(tween::IsTweening(bubble));
    Run(2);
    EXPECT_EQ(loops, 2);
}

TEST_F(TweenSequenceTest, ANestedTweenDiesWithItsTargetAndTheRestPlayOn) {
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    bool merged = false;
    int completes = 0;
    tween::Sequence()
        .Append(tween::Scale(a, 0, 0.5f))
        .Join(tween::Scale(b, 0, 0.5f))
        .AppendCallback([&] { merged = true; })
        .Append(tween::Scale(b, 1, 0.5f))
        .OnComplete([&] { ++completes; });
    Run(0.25f);
    world.Destroy(a);
    Run(1);
    EXPECT_TRUE(merged);
    EXPECT_EQ(b->localScale(), Vec3::One());
    EXPECT_EQ(completes, 1);

    // The sequence's own target takes the whole sequence with it.
    GameObject* owner = world.CreateObject("owner");
    bool called = false;
    tween::Sequence()
        .Append(tween::Scale(b, 2, 0.5f))
        .AppendCallback([&] { called = true; })
        .SetTarget(owner);
    Run(0.25f);
    world.Destroy(owner);
    Run(1);
    EXPECT_FALSE(called);
    EXPECT_LT(b->localScale().x, 2);
}

TEST_F(TweenSequenceTest, KillAndCompleteActOnTheWholeSequence) {
    float a = 0, b = 0;
    int callbacks = 0;
    TweenHandle completed = tween::Sequence()
                                .Append(Track("a", a, 1, 1))
                                .AppendCallback([&] { ++callbacks; })
                                .Append(Track("b", b, 5, 1))
                                .OnKill([this] { log.push_back("sequence.kill"); });
    Run(0.5f);
    completed.Complete();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(log, (V{"a.start", "a.complete", "b.start", "b.complete", "sequence.kill"}));

    float c = 0;
    TweenHandle killed = tween::Sequence().Append(Track("c", c, 1, 1)).AppendCallback([&] { ++callbacks; });
    Run(0.5f);
    killed.Kill();
    Run(1);
    EXPECT_EQ(c, 0.5f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenSequenceTest, OnlyNewTweensJoinAndNothingJoinsOnceItPlays) {
    float a = 0, b = 0, late = 0;
    Tween& running = Track("a", a, 1, 1);
    Run(0.25f);
    Sequence& s = tween::Sequence();
    s.Append(running).AppendInterval(1).Append(Track("b", b, 1, 1));
    EXPECT_EQ(s.duration(), 2.0f);  // the running tween was refused
    Run(0.25f);
    EXPECT_EQ(a, 0.5f);  // and keeps playing on its own
    Tween& lateTween = Track("late", late, 1, 1);
    s.Append(lateTween);
    EXPECT_EQ(s.duration(), 2.0f);
    Run(0.5f);
    EXPECT_EQ(late, 0.5f);  // a refused tween stays in the world's own list
    Run(1.5f);
    EXPECT_EQ(b, 1);
}
