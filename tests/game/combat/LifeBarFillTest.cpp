// Bars eased together share one tween; every value they show must be the one a tween of their own
// (the bar's start read when it begins, the same ease, the same clamp) would have written.
#include "game/combat/LifeBarFill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using Vornik::LifeBarFill;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSeconds = 0.1f;

// A bar eased by a tween of its own, as every bar once was.
void OwnTween(engine::GameObject* fill, float amount) {
    engine::Ref<engine::GameObject> ref = fill;
    const auto clamp = [](float v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f); };
    engine::tween::To([ref] { return LifeBarFill::Get(ref.Get()); },
                      [ref, clamp](float v) {
                          if (engine::GameObject* o = ref.Get()) LifeBarFill::Set(o, clamp(v));
                      },
                      clamp(amount), kSeconds)
        .SetTarget(fill);
}

TEST(LifeBarFillTest, BarsEasedTogetherShowWhatTheirOwnTweensWouldHave) {
    engine::World world;
    struct Pair {
        engine::GameObject* shared;
        engine::GameObject* own;
    };
    std::vector<Pair> bars;
    for (int i = 0; i < 4; ++i) {
        Pair p{world.CreateObject("Shared" + std::to_string(i)),
               world.CreateObject("Own" + std::to_string(i))};
        if (i == 3)
            for (engine::GameObject* o : {p.shared, p.own})
                o->AddComponent<engine::UiImage>()->fillAmount = 1;
        bars.push_back(p);
    }
    // Frame by frame: what is eased before that frame's step, on either side alike.
    struct Ease {
        int frame, bar;
        float amount;
    };
    const Ease eases[] = {
        {0, 0, 0.8f},  {0, 1, 0.5f},   {0, 2, 0.9f},
        {0, 3, 0.25f}, {0, 1, 0.3f},    // eased twice before a step: starts where the first put it
        {3, 0, 0.1f},                   // again halfway through its ease
        {3, 2, -2},                     // past empty: clamped
        {4, 2, 0.6f},  {20, 1, 0.95f},  // a fresh ease long after the first ended
    };
    for (int frame = 0; frame < 40; ++frame) {
        for (const Ease& e : eases) {
            if (e.frame != frame) continue;
            LifeBarFill::TweenTo(bars[e.bar].shared, e.amount, kSeconds);
            OwnTween(bars[e.bar].own, e.amount);
        }
        if (frame == 6)  // a zombie dying mid-ease takes its bar along; the others carry on
            for (engine::GameObject* o : {bars[0].shared, bars[0].own}) world.Destroy(o);
        world.Frame(kFrame);
        for (size_t i = 1; i < bars.size(); ++i)
            ASSERT_EQ(LifeBarFill::Get(bars[i].shared), LifeBarFill::Get(bars[i].own))
                << "bar " << i << " at frame " << frame;
    }
    EXPECT_EQ(LifeBarFill::Get(bars[1].shared), 0.95f);
    EXPECT_EQ(LifeBarFill::Get(bars[2].shared), 0.6f);
    EXPECT_EQ(LifeBarFill::Get(bars[3].shared), 0.25f);
}

TEST(LifeBarFillTest, ABarEasedInANewWorldMoves) {
    for (int round = 0; round < 2; ++round) {
        engine::World world;
        engine::GameObject* bar = world.CreateObject("Bar");
        LifeBarFill::TweenTo(bar, 0.5f, kSeconds);
        for (int i = 0; i < 10; ++i) world.Frame(kFrame);
        EXPECT_EQ(LifeBarFill::Get(bar), 0.5f) << "round " << round;
    }
}

}  // namespace
