/*
 * Checks the fight's part of the driver against a live scene. AddFightState writes the fight's
 * figures into a reply, and FightUntilHolds evaluates one stop condition of an advance request.
 * Both read the world as it stands, so the tests play a scene, change the fight directly and ask
 * again.
 */
#include "app/DriverFight.h"

#include "app/Driver.h"
#include "game/combat/FightFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

using DriverFightTest = fighttest::FightTest;

TEST_F(DriverFightTest, StateTellsTheHeroTheStepAndTheWallet) {
    Play("Fight/Four");
    ASSERT_TRUE(StepUntil([&] { return hero()->state() == Vornik::CharacterState::Fight; }, 8));
    json r;
    vornikapp::AddFightState(*scene.world, r);
    EXPECT_EQ(r["hero"]["state"], "Fight");
    EXPECT_FLOAT_EQ(r["hero"]["hpMax"].get<float>(), hero()->hpMax());
    EXPECT_EQ(r["hero"]["dead"], false);
    EXPECT_EQ(r["step"], 1);
    EXPECT_EQ(r["stepsToClear"], 3);
    EXPECT_EQ(r["zombiesAlive"], 2);
    EXPECT_EQ(r["enemiesRemaining"], 6);
    EXPECT_EQ(r["kills"], 0);
    EXPECT_TRUE(r["coins"].contains("value") && r["coins"].contains("exponent"));

    KillAll("StepA");
    // The same reply object is filled a second time, so the new figures must overwrite the old
    // ones.
    vornikapp::AddFightState(*scene.world, r);
    EXPECT_EQ(r["zombiesAlive"], 0);
    EXPECT_EQ(r["kills"], 2);
    EXPECT_GT(r["coins"]["value"].get<double>(), 0);
    EXPECT_EQ(r["coinsText"], player()->GetCoinsFormated());
}

TEST_F(DriverFightTest, UntilConditionsAndTheirBadValues) {
    Play("Fight/Four");
    // Starts as true so that the first check proves the call wrote false. The return value tells
    // whether the key is one of the fight's, and the answer itself comes back through this
    // variable.
    bool holds = true;
    EXPECT_TRUE(vornikapp::FightUntilHolds(*scene.world, "kills", 1, holds));
    EXPECT_FALSE(holds);
    EXPECT_TRUE(vornikapp::FightUntilHolds(*scene.world, "heroDead", false, holds));
    EXPECT_TRUE(holds);
    hero()->TakeDamages(1e6f);
    EXPECT_TRUE(vornikapp::FightUntilHolds(*scene.world, "heroDead", true, holds));
    EXPECT_TRUE(holds);
    // Zero is a valid count and holds before any step is cleared, while -1 is refused below.
    EXPECT_TRUE(vornikapp::FightUntilHolds(*scene.world, "stepsCleared", 0, holds));
    EXPECT_TRUE(holds);
    EXPECT_FALSE(vornikapp::FightUntilHolds(*scene.world, "state", "Win", holds));  // not the fight's
    // A known key with a bad value throws instead of returning false: a negative count, a number
    // as text, a fraction, and a number where a boolean belongs.
    for (const auto& [key, value] : {std::pair<const char*, json>{"kills", -1}, {"kills", "3"},
                                     {"stepsCleared", 1.5}, {"heroDead", 1}}) {
        EXPECT_THROW(vornikapp::FightUntilHolds(*scene.world, key, value, holds), vornikapp::DriverError) << key;
    }
}

}  // namespace
