/*
 * Checks how tagged text is cut into spans of one colour and weight, how the same tags are
 * stripped for plain reading, and how colour strings become values. A table pairs input strings
 * with the spans they give; one parameterised test parses a row and compares it span by span. The
 * named colours above the fixture serve both the table and the colour-parsing test.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// One span as the parser returns it. When hasColor is false the colour is not compared, so those
// rows just write {}.
struct Expected {
    std::string text;
    bool hasColor;
    Color color;
    bool bold;
};

struct Case {
    const char* input;
    std::vector<Expected> spans;
};

const Color kYellow = Color::FromBytes(255, 255, 0);
const Color kRed = Color::FromBytes(255, 0, 0);
const Color kGreen = Color::FromBytes(0, 255, 0);

class RichTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextCases, Splits) {
    const Case& c = GetParam();
    auto spans = ParseRichText(c.input);
    // Stops on a wrong count, because the loop below indexes the expected list by the parsed
    // list's size and could run past its end.
    ASSERT_EQ(spans.size(), c.spans.size()) << c.input;
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].text, c.spans[i].text) << c.input;
        EXPECT_EQ(spans[i].hasColor, c.spans[i].hasColor) << c.input;
        if (c.spans[i].hasColor) {
            EXPECT_EQ(spans[i].color, c.spans[i].color) << c.input;
        }
        EXPECT_EQ(spans[i].bold, c.spans[i].bold) << c.input;
    }
}

// Nested colours act as a stack: in the third row a is red, b is green, the first closing tag
// brings red back for c, and the second leaves d uncoloured. A row's name is its index, so
// inserting a row renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextCases,
    ::testing::Values(
        Case{"plain", {{"plain", false, {}, false}}},
        Case{"Power <color=yellow> LVL 3</color>",
             {{"Power ", false, {}, false}, {" LVL 3", true, kYellow, false}}},
        Case{"<color=#FF0000>a<color=#00FF00>b</color>c</color>d",
             {{"a", true, kRed, false},
              {"b", true, kGreen, false},
              {"c", true, kRed, false},
              {"d", false, {}, false}}},
        // The short form the rarity texts use.
        Case{"Unlock <#00FF00>Rare</color> tier",
             {{"Unlock ", false, {}, false}, {"Rare", true, kGreen, false}, {" tier", false, {}, false}}},
        Case{"<color=\"#FF0000\">q</color>", {{"q", true, kRed, false}}},
        Case{"<color=#FF000080>half</color>", {{"half", true, Color::FromBytes(255, 0, 0, 128), false}}},
        Case{"<b>Big</b> win", {{"Big", false, {}, true}, {" win", false, {}, false}}},
        // Styles we do not draw vanish without splitting the text.
        Case{"<i>so</i> <size=40>big</size>", {{"so big", false, {}, false}}},
        // A colour we cannot read keeps the outer colour, and its closing tag still balances.
        Case{"<color=red>a<color=nope>b</color>c</color>", {{"abc", true, kRed, false}}},
        Case{"x</color>y", {{"xy", false, {}, false}}},
        Case{"<color=red>open to the end", {{"open to the end", true, kRed, false}}},
        // Not tags: kept as written.
        Case{"a < b and c > d", {{"a < b and c > d", false, {}, false}}},
        Case{"I <3 zombies", {{"I <3 zombies", false, {}, false}}},
        Case{"<color=red", {{"<color=red", false, {}, false}}}, Case{"", {}}),
    // Stable names: ctest lists cases by name, and a pointer-based default name changes each run.
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(RichText, StripLeavesWhatThePlayerReads) {
    EXPECT_EQ(StripRichText("Unlock <#FFD700>Legendary</color> at <color=yellow>1000</color><b>!</b>"),
              "Unlock Legendary at 1000!");
}

TEST(ColorParsing, HexAndNames) {
    Color c;
    EXPECT_TRUE(Color::FromHex("#336699", c));
    EXPECT_EQ(c, Color::FromBytes(0x33, 0x66, 0x99));
    EXPECT_TRUE(Color::FromHex("#aabbcc40", c));
    EXPECT_EQ(c, Color::FromBytes(0xAA, 0xBB, 0xCC, 0x40));
    EXPECT_TRUE(Color::FromName("Yellow", c));
    EXPECT_EQ(c, kYellow);
    const Color before = c;
    // The digit counts 5, 7 and 9 sit beside the accepted 6 and 8. At this point c still holds
    // yellow from the last success, so any partial write by a failed parse shows up.
    for (const char* bad :
         {"", "#", "336699", "#12345", "#1234567", "#12345G", "#123456789", "chartreuse-ish"}) {
        EXPECT_FALSE(Color::FromName(bad, c)) << bad;
        EXPECT_EQ(c, before) << "a failed parse leaves the colour alone: " << bad;
    }
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // Multiplying goes channel by channel, alpha included: 1 × 0.5, 0.5 × 1, 1 × 1 and 1 × 0.5.
    EXPECT_EQ(Color(1, 0.5f, 1, 1) * Color(0.5f, 1, 1, 0.5f), Color(0.5f, 0.5f, 1, 0.5f));
}

}  // namespace
