#include "game/combat/DamageNumbers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/combat/PopUp_DamageTaken.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace Vornik;

namespace {

const engine::TemplateRef kNumber{"Combat/DamagePopUp"};
constexpr engine::Rgba kRed{1, 0, 0, 1};

class DamageNumbersTest : public ::testing::Test {
protected:
    DamageNumbersTest() { holder = scene.world->CreateObject("Chunk"); }
    DamageNumbers& pool() { return scene.world->Service<DamageNumbers>(); }
    PopUp_DamageTaken* Hit(float damage, int tier = 0) {
        PopUp_DamageTaken* p = pool().Take(kNumber, *holder, {1, 2, 0});
        EXPECT_NE(p, nullptr);
        if (p) {
            if (engine::Canvas* c = p->canvas.Get()) c->sortingOrder += tier;
            p->SetupPopUp(damage, 0.1f, kRed, tier);
        }
        return p;
    }
    size_t Children() const { return holder->childCount(); }

    testsupport::GameScene scene;
    engine::GameObject* holder = nullptr;
};

// A number that faded out comes back for a later hit looking as the template made it, not as the
// hit before left it (a critical's bigger size and higher layer, the tilt, the fade).
TEST_F(DamageNumbersTest, AFadedNumberIsReusedAndStartsFromTheTemplatesLook) {
    PopUp_DamageTaken* first = Hit(50, 3);
    ASSERT_NE(first, nullptr);
    const float authoredSize = first->text->fontSize() / 1.7f;
    scene.StepSeconds(1.1f);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "hidden once faded";
    EXPECT_EQ(pool().OnScreen(kNumber), 0u);

    PopUp_DamageTaken* again = Hit(7);
    EXPECT_EQ(again, first) << "the same object serves the next hit";
    EXPECT_EQ(Children(), 1u);
    EXPECT_TRUE(again->gameObject()->activeSelf());
    EXPECT_EQ(again->gameObject()->localEulerAngles().z, 0) << "untilted until its first frame";
    EXPECT_EQ(again->text->text(), "7");
    EXPECT_FLOAT_EQ(again->text->fontSize(), authoredSize);
    EXPECT_EQ(again->canvas->sortingOrder, 10);
    EXPECT_EQ(again->text->color, kRed);
    EXPECT_FLOAT_EQ(again->currentSpeed(), 4.4f);

    // Its next life runs like the first: pops in from nothing, lives its second and goes.
    scene.Step();
    EXPECT_LT(again->gameObject()->localScale().x, 0.5f);
    const float tilt = again->gameObject()->localEulerAngles().z;
    EXPECT_GE(tilt, -14);
    EXPECT_LE(tilt, 13);
    scene.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(again->gameObject()->localScale().x, 0.5f);
    EXPECT_GT(again->text->color.a, 0);
    scene.Step(60 - 1 - 18 - 1);
    EXPECT_TRUE(again->gameObject()->activeSelf());
    scene.Step(2);
    EXPECT_FALSE(again->gameObject()->activeSelf());
}

// A crowd splashed by every hit: the screen keeps a bounded number of them, the newest hits shown.
TEST_F(DamageNumbersTest, PastTheCapTheOldestNumbersServeTheNewestHits) {
    const size_t hits = DamageNumbers::kMaxOnScreen + 20;
    std::vector<PopUp_DamageTaken*> taken;
    for (size_t i = 0; i < hits; ++i) taken.push_back(Hit(static_cast<float>(i)));
    EXPECT_EQ(pool().OnScreen(kNumber), DamageNumbers::kMaxOnScreen);
    EXPECT_EQ(Children(), DamageNumbers::kMaxOnScreen);
    std::set<std::string> shown;
    for (size_t i = 0; i < holder->childCount(); ++i)
        shown.insert(holder->child(i)->GetComponent<PopUp_DamageTaken>()->text->text());
    EXPECT_EQ(shown.count("0"), 0u) << "the oldest went first";
    EXPECT_EQ(shown.count(std::to_string(hits - 1)), 1u);
    EXPECT_EQ(shown.size(), DamageNumbers::kMaxOnScreen);
    scene.StepSeconds(1.1f);
    EXPECT_EQ(pool().OnScreen(kNumber), 0u);
}

// Numbers draw from the fight's random source (the tilt on their first frame, the scatter when
// set up), and so do critical hits: the draws must be the same whether numbers are reused or
// capped, or the same fight would deal other damage.
TEST(DamageNumbersDraws, TheRandomSourceAdvancesAsIfEveryHitBuiltItsOwnNumber) {
    auto nextDraws = [](bool pooled, int hits) {
        testsupport::GameScene scene;
        engine::GameObject* holder = scene.world->CreateObject("Chunk");
        std::vector<float> draws;
        for (int frame = 0; frame < 90; ++frame) {
            for (int i = 0; i < (frame % 30 == 0 ? hits : 0); ++i) {
                PopUp_DamageTaken* p = nullptr;
                if (pooled) {
                    p = scene.world->Service<DamageNumbers>().Take(kNumber, *holder, {0, 0, 0});
                } else {
                    engine::GameObject* o = engine::Templates::Instantiate(*scene.world, kNumber, holder);
                    p = o ? o->GetComponent<PopUp_DamageTaken>() : nullptr;
                }
                if (p) p->SetupPopUp(3, 0.5f, kRed);
            }
            scene.Step();
            draws.push_back(scene.world->random().Value());
        }
        return draws;
    };
    for (int hits : {3, static_cast<int>(DamageNumbers::kMaxOnScreen) * 3})
        EXPECT_EQ(nextDraws(true, hits), nextDraws(false, hits)) << hits << " hits a blow";
}

}  // namespace
