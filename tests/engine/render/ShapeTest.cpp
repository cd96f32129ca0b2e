/*
 * Follows vector sprites from JSON text to pixels. Parsing tests check the primitives read from a
 * valid document, then the messages given for broken ones and that a failure leaves the caller's
 * shape alone. The transform tests pin down the order of composition, inverses and mirroring,
 * which the drawing test then relies on: it parses a small sprite, draws it through a transform
 * and reads single pixels back.
 */
#include "engine/render/Shape.h"

#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace engine;

// Fixes the source name for the whole file. The error tests expect that name, followed by a colon,
// at the start of each message.
bool Parse(const std::string& json, Shape& shape, std::vector<std::string>& errors) {
    return ParseShape(json, "Shapes/Test", shape, errors);
}

TEST(ShapeParse, ReadsEveryPrimitive) {
    const char* json = R"({"name": "Hero", "primitives": [
        {"type": "rect", "center": [0, 10], "size": [20, 30], "rotation": 90, "color": "#112233", "part": "body"},
        {"type": "roundedRect", "center": [1, 2], "size": [10, 8], "radius": 3, "color": "#112233"},
        {"type": "circle", "center": [0, 40], "radius": 8, "color": "#F2C49BFF", "part": "head"},
        {"type": "ellipse", "center": [0, 0], "radii": [12, 3], "color": "#00000040"},
        {"type": "polygon", "points": [[0, 0], [10, 0], [10, 3], [4, 3], [4, 7], [10, 7], [10, 10], [0, 10]],
         "color": "#FFFFFF"},
        {"type": "line", "from": [0, 0], "to": [10, 5], "width": 2, "color": "#FFFFFF", "part": "handR"}
    ]})";
    Shape shape;
    std::vector<std::string> errors;
    // The message looks at errors[0] only after checking for an empty list, so a failure without
    // any error text still reports cleanly instead of reading past the end.
    ASSERT_TRUE(Parse(json, shape, errors)) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(shape.primitives.size(), 6u);
    const auto& p = shape.primitives;
    EXPECT_EQ(p[0].type, PrimitiveType::Rect);
    EXPECT_NEAR(p[0].rotation, std::numbers::pi / 2, 1e-5) << "degrees in content, radians in code";
    EXPECT_EQ(p[1].cornerRadius, 3);
    // A circle is stored with two equal radii, so it shares the ellipse's field.
    EXPECT_EQ(p[2].radii, Vec2(8, 8));
    EXPECT_EQ(p[3].color, Color::FromBytes(0, 0, 0, 0x40));
    EXPECT_FALSE(p[4].convex);
    // The outline has 8 corners, so cutting it gives 8 − 2 = 6 triangles of three indices each. It
    // is a C shape with two inward corners, which is why convex is false just above.
    EXPECT_EQ(p[4].triangles.size(), 6u * 3) << "cut once, at load";
    EXPECT_EQ(p[5].points[1], Vec2(10, 5));
    EXPECT_TRUE(shape.HasPart("head"));
    EXPECT_FALSE(shape.HasPart("tail"));
    // The 90° rect stands 30 wide and 20 tall; the polygon reaches x = 10; the line's ends pad by 1.
    Rect b = shape.Bounds();
    // Different primitives set the four edges. The turned rect gives x from -15 to 15, the ellipse
    // with its vertical radius of 3 gives the bottom at -3, and the circle at y = 40 with radius 8
    // gives the top at 48.
    EXPECT_NEAR(b.x, -15, 1e-4);
    EXPECT_NEAR(b.y, -3, 1e-4);
    EXPECT_NEAR(b.x + b.w, 15, 1e-4);
    EXPECT_NEAR(b.y + b.h, 48, 1e-4);
}

// A broken document and a piece of the message it must produce. Matching a piece keeps the rest of
// the wording free to change.
struct BadShape {
    const char* json;
    const char* message;  // must appear in one of the errors
};

class ShapeErrors : public ::testing::TestWithParam<BadShape> {};

TEST_P(ShapeErrors, NameTheField) {
    Shape shape;
    // The single default primitive is a marker: the size must still be 1 after the failure, which
    // shows that the parser did not clear or partly fill the output.
    shape.primitives.resize(1);  // a failed parse must leave what was there
    std::vector<std::string> errors;
    EXPECT_FALSE(Parse(GetParam().json, shape, errors));
    EXPECT_EQ(shape.primitives.size(), 1u);
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (const auto& e : errors) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(e.rfind("Shapes/Test: ", 0), 0u) << e;
        // Any of the errors may hold the wanted text, because one broken document can report
        // several problems and their order is not part of the check.
        found = found || e.find(GetParam().message) != std::string::npos;
    }
    EXPECT_TRUE(found) << "wanted \"" << GetParam().message << "\", got: " << errors[0];
}

// The paths in the messages count from zero, so primitives[1].radius is the second primitive and
// points[1][1] is the y of the second point. The width 1e999 is too large for a double and is
// turned down as invalid JSON, before any field is looked at. The two last polygon rows separate
// an outline that crosses itself from one whose points lie on a line.
INSTANTIATE_TEST_SUITE_P(
    Fields, ShapeErrors,
    ::testing::Values(
        BadShape{"{\"primitives\": [", "not valid JSON"}, BadShape{"[1, 2]", "expected an object"},
        BadShape{"{}", "primitives: missing"},
        BadShape{R"({"primitives": {}})", "primitives: expected an array"},
        BadShape{R"({"primitives": [], "colour": 1})", "colour: unknown field"},
        BadShape{R"({"primitives": [3]})", "primitives[0]: expected an object"},
        BadShape{R"({"primitives": [{"type": "star", "color": "#FFFFFF"}]})",
                 "primitives[0].type: unknown type"},
        BadShape{R"({"primitives": [{"center": [0, 0], "radius": 1, "color": "#FFFFFF"}]})",
                 "primitives[0].type"},
        BadShape{R"({"primitives": [{"type": "circle", "center": [0, 0], "radius": 1}]})",
                 "primitives[0].color: missing"},
        BadShape{R"({"primitives": [{"type": "circle", "center": [0, 0], "radius": 1, "color": "red"}]})",
                 "primitives[0].color: expected a colour"},
        BadShape{R"({"primitives": [{"type": "rect", "center": [0, 0], "size": [1, 1], "color": "#FFFFFF"},
                                    {"type": "circle", "center": [0, 0], "radius": "big", "color": "#FFFFFF"}]})",
                 "primitives[1].radius: expected a number"},
        BadShape{R"({"primitives": [{"type": "circle", "center": [0], "radius": 1, "color": "#FFFFFF"}]})",
                 "primitives[0].center: expected [x, y]"},
        BadShape{
            R"({"primitives": [{"type": "rect", "center": [0, 0], "size": [1, -2], "color": "#FFFFFF"}]})",
            "primitives[0].size[1]: must not be negative"},
        BadShape{R"({"primitives": [{"type": "circle", "center": [0, 0], "radius": 1, "radii": [1, 1],
                                     "color": "#FFFFFF"}]})",
                 "primitives[0].radii: unknown field for a circle"},
        BadShape{R"({"primitives": [{"type": "ellipse", "center": [0, 0], "color": "#FFFFFF"}]})",
                 "primitives[0].radii: missing"},
        BadShape{R"({"primitives": [{"type": "polygon", "points": [[0, 0], [1, 1]], "color": "#FFFFFF"}]})",
                 "primitives[0].points: expected at least three"},
        BadShape{
            R"({"primitives": [{"type": "polygon", "points": [[0, 0], [1, "a"], [2, 0]], "color": "#FFFFFF"}]})",
            "primitives[0].points[1][1]: expected a number"},
        BadShape{R"({"primitives": [{"type": "polygon", "points": [[0, 0], [4, 4], [4, 0], [0, 4]],
                                     "color": "#FFFFFF"}]})",
                 "primitives[0].points: the outline crosses itself"},
        BadShape{
            R"({"primitives": [{"type": "polygon", "points": [[0, 0], [1, 1], [2, 2]], "color": "#FFFFFF"}]})",
            "primitives[0].points: the outline has no area"},
        BadShape{R"({"primitives": [{"type": "line", "from": [0, 0], "to": [1, 1], "width": 1e999,
                                     "color": "#FFFFFF"}]})",
                 "not valid JSON"},
        BadShape{R"({"primitives": [{"type": "line", "from": [0, 0], "color": "#FFFFFF", "part": 7}]})",
                 "primitives[0].part: expected a string"}),
    // Stable names: ctest lists cases by name, and a pointer-based default name changes each run.
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ShapeParse, ReportsEveryProblemAtOnce) {
    Shape shape;
    std::vector<std::string> errors;
    EXPECT_FALSE(Parse(R"({"primitives": [{"type": "circle", "center": [0, 0], "radius": -1, "color": "#FFF"},
                                          {"type": "rect", "size": [1, 1], "color": "#FFFFFF"}]})",
                       shape, errors));
    // The three are the negative radius, the colour with three digits, and the rect's missing
    // center. Parsing therefore carries on past a bad field and past a bad primitive.
    EXPECT_EQ(errors.size(), 3u);
}

TEST(Affine, ComposesRightToLeftAndInverts) {
    // The rightmost factor is applied first. TRS further down builds the same map in one call and
    // must send (1, 1) to the same place.
    Affine2D m = Affine2D::Translation({10, 5}) * Affine2D::Rotation(std::numbers::pi_v<float> / 2) *
                 Affine2D::Scale({2, 3});
    Vec2 p = m.Apply({1, 1});  // scale to (2, 3), rotate to (-3, 2), move to (7, 7)
    EXPECT_NEAR(p.x, 7, 1e-5);
    EXPECT_NEAR(p.y, 7, 1e-5);
    Vec2 back = m.Inverse().Apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
    Affine2D trs = Affine2D::TRS({10, 5}, std::numbers::pi_v<float> / 2, {2, 3});
    EXPECT_NEAR(trs.Apply({1, 1}).x, 7, 1e-5);
    EXPECT_TRUE(Affine2D::Scale({-1, 1}).IsMirrored());
    // Flipping both axes equals a half turn, so the winding is kept and it does not count as
    // mirrored.
    EXPECT_FALSE(Affine2D::Scale({-1, -1}).IsMirrored());
    // Turning and moving do not stretch anything, so the larger of the scales 2 and 3 remains.
    EXPECT_NEAR(m.MaxScale(), 3, 1e-5);
    EXPECT_EQ(Affine2D::Scale(0).Inverse().Apply({3, 4}), Vec2(3, 4)) << "a singular map inverts to identity";
}

// A sprite with its nose on the +x side, drawn facing right and mirrored to face left.
TEST(ShapeDraw, MirroringFlipsTheSpriteAndPartsDrawAlone) {
    Shape shape;
    std::vector<std::string> errors;
    ASSERT_TRUE(Parse(R"({"primitives": [
        {"type": "rect", "center": [0, 10], "size": [10, 20], "color": "#FFFFFF", "part": "body"},
        {"type": "circle", "center": [12, 15], "radius": 3, "color": "#FF0000", "part": "nose"}]})",
                      shape, errors));
    Renderer renderer;
    RendererOptions options;
    options.width = 100;
    options.height = 60;
    ASSERT_TRUE(renderer.Open(options));
    // Draws one frame and returns its pixels. The negative y scale turns the y-up sprite into
    // y-down screen space, and a facing of -1 flips x around the feet. Pixels are read after
    // EndFrame, once the frame is finished.
    auto draw = [&](float facing, std::string_view part, Color tint) {
        renderer.BeginFrame(Color::Black());
        // Feet at (50, 50) on screen; sprite units are y-up and two pixels each.
        DrawShape(renderer, shape, Affine2D::Translation({50, 50}) * Affine2D::Scale({2 * facing, -2}), tint,
                  part);
        renderer.EndFrame();
        Image image;
        EXPECT_TRUE(renderer.ReadPixels(image));
        return image;
    };
    // Pixels are packed with alpha in the top byte, then red, green and blue.
    const uint32_t red = 0xFFFF0000u, white = 0xFFFFFFFFu;
    // An empty part name draws the whole shape.
    Image right = draw(1, {}, Color::White());
    EXPECT_EQ(right.At(74, 20), red) << "nose at x = 50 + 24, y = 50 - 30";
    EXPECT_EQ(right.At(50, 40), white) << "body above the feet";
    EXPECT_EQ(right.At(50, 55), 0xFF000000u) << "nothing below the feet";
    Image left = draw(-1, {}, Color::White());
    // Mirrored, the nose lands at x = 50 − 24 = 26. The next check makes sure its old place at 74
    // is now background.
    EXPECT_EQ(left.At(26, 20), red);
    EXPECT_EQ(left.At(74, 20), 0xFF000000u);
    Image noseOnly = draw(1, "nose", Color(1, 1, 1, 1));
    // The body's spot is black here, so naming a part leaves the others out and does not move the
    // part itself.
    EXPECT_EQ(noseOnly.At(50, 40), 0xFF000000u);
    EXPECT_EQ(noseOnly.At(74, 20), red);
    Image tinted = draw(1, {}, Color(0.5f, 1, 1, 1));
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way. Green is multiplied
    // by 1 and must stay exact.
    EXPECT_NEAR(Image::Red(tinted.At(50, 40)), 128, 1);
    EXPECT_EQ(Image::Green(tinted.At(50, 40)), 255);
}

}  // namespace
