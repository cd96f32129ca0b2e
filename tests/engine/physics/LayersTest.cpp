/*
 * Pins the table of layer names and numbers, the masks built from it and the parsing of authored
 * layer text. Other tests pick colliders by these names, so a changed number or a looser match
 * would alter what queries find.
 */
#include "engine/physics/Layers.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

TEST(PhysicsLayersTest, NamesAndNumbersRoundTrip) {
    const std::pair<const char*, int> table[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"IgnoreRaycast", 2}, {"Water", 4}, {"UI", 5},
        {"MapStep", 8}, {"Enemy", 9},         {"Ally", 10},         {"Hero", 11}, {"Ground", 12},
    };
    for (auto [name, layer] : table) {
        EXPECT_EQ(LayerFromName(name), layer) << name;
        EXPECT_STREQ(LayerName(layer), name);
    }
    // Matching is exact: case and trailing spaces count.
    for (const char* unknown : {"", "enemy", "Enemy ", "Nope"})
        EXPECT_EQ(LayerFromName(unknown), -1) << unknown;
    // Unnamed and out-of-range numbers give an empty string, not null.
    for (int unnamed : {3, 6, 13, 31, 32, -1}) EXPECT_STREQ(LayerName(unnamed), "") << unnamed;
}

TEST(PhysicsLayersTest, MasksSetOneBitPerKnownName) {
    EXPECT_EQ(LayerMask({"MapStep"}), 1u << 8);
    EXPECT_EQ(LayerMask({"Enemy", "Hero", "Enemy"}), (1u << 9) | (1u << 11));
    EXPECT_EQ(LayerMask({}), 0u);
    EXPECT_EQ(LayerMask({"Enemy", "Enmey"}), 1u << 9) << "a typo adds nothing";
    EXPECT_EQ(LayerBit(31), 1u << 31);
    // Shifting a 32-bit value by 32 or by -1 is undefined in C++, so numbers outside 0..31 have to
    // give an empty mask.
    EXPECT_EQ(LayerBit(32), 0u);
    EXPECT_EQ(LayerBit(-1), 0u);
    EXPECT_EQ(kDefaultRaycastLayers & LayerBit(LayerFromName("IgnoreRaycast")), 0u);
}

TEST(PhysicsLayersTest, ParseLayerAcceptsNamesAndNumbersAndExplainsTheRest) {
    struct Case {
        const char* text;
        int layer;  // -1: rejected
    };
    const Case cases[] = {{"Enemy", 9}, {"0", 0},   {"31", 31}, {"17", 17},   {"32", -1},
                          {"-1", -1},   {"9x", -1}, {"", -1},   {"enemy", -1}};
    for (const Case& c : cases) {
        // A marker value: rejected text must leave the caller's layer as it was.
        int layer = 77;
        std::string error;
        const bool ok = ParseLayer(c.text, layer, error);
        EXPECT_EQ(ok, c.layer >= 0) << c.text;
        EXPECT_EQ(layer, ok ? c.layer : 77) << c.text;
        if (!ok) {
            EXPECT_NE(error.find("\"" + std::string(c.text) + "\""), std::string::npos) << error;
            EXPECT_NE(error.find("MapStep"), std::string::npos) << error;
        }
    }
}

}  // namespace
