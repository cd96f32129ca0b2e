/*
 * Draws with the renderer and checks the resulting pixels, mostly without a window. The
 * HeadlessRenderer fixture opens a small screen and begins a frame, so a test only draws, calls
 * Frame to end it and get the image, and then samples points or counts colours. Tests that need
 * other options, or no open renderer, set up their own. Together they cover shapes, blending,
 * clipping, hidden drawing, text and its cache, PNG files, fonts, and, where a display exists, a
 * real window and its pause and resume events.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Image.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

namespace {

using namespace engine;

// Differs from the colours the tests draw, so a pixel that still holds it was left alone.
constexpr Color kBackground = Color::FromBytes(20, 30, 40);

// Packs an opaque pixel as alpha, red, green, blue from the top byte down, the layout images are
// compared in: 255, 215, 0 gives 0xFFFFD700.
uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// A headless renderer at a small size, opened the way the game opens it.
class HeadlessRenderer : public ::testing::Test {
protected:
    // Leaves a frame open, so test bodies start drawing at once.
    void SetUp() override {
        RendererOptions options;
        options.width = 200;
        options.height = 160;
        ASSERT_TRUE(renderer.Open(options));
        renderer.BeginFrame(kBackground);
    }
    // Ends the open frame before reading it. Drawing again afterwards takes a new BeginFrame. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    Image Frame() {
        Image image;
        renderer.EndFrame();
        EXPECT_TRUE(renderer.ReadPixels(image));
        return image;
    }
    Renderer renderer;
};

// Counts exact matches over a half-open area: {0, 20, 200, 60} visits rows 20 to 79, 12,000
// pixels. Coordinates go to At unclamped, so callers pass areas inside the image.
int CountWhere(const Image& image, const Rect& area, uint32_t pixel) {
    int count = 0;
    for (int y = static_cast<int>(area.y); y < area.y + area.h; ++y)
        for (int x = static_cast<int>(area.x); x < area.x + area.w; ++x) count += image.At(x, y) == pixel;
    return count;
}

TEST(RendererFrame, HeadlessFrameSavesAsPngWithShapesAndText) {
    Renderer renderer;
    RendererOptions options;  // the game's screen, 624x1344
    ASSERT_TRUE(renderer.Open(options));
    ASSERT_TRUE(renderer.IsHeadless());
    renderer.BeginFrame(kBackground);
    const Color palette[] = {Color::FromBytes(230, 60, 50),  Color::FromBytes(250, 200, 40),
                             Color::FromBytes(60, 170, 90),  Color::FromBytes(40, 120, 220),
                             Color::FromBytes(150, 80, 200), Color::FromBytes(240, 130, 30),
                             Color::FromBytes(90, 220, 220), Color::FromBytes(250, 250, 250)};
    // Two rounds of the four shape kinds, one palette colour each. Shapes are 60 wide and 72
    // apart, so they do not overlap and each keeps pixels of its pure colour.
    for (int i = 0; i < 8; ++i) {
        float x = 20.0f + i * 72.0f;
        switch (i % 4) {
            case 0:
                renderer.FillRect({x, 100, 60, 60}, palette[i]);
                break;
            case 1:
                renderer.FillCircle({x + 30, 130}, 30, palette[i]);
                break;
            case 2:
                renderer.FillRoundedRect({x, 100, 60, 60}, 14, palette[i]);
                break;
            case 3:
                renderer.FillEllipse({x + 30, 130}, {30, 16}, palette[i], 0.5f);
                break;
        }
    }
    renderer.StrokeLine({20, 200}, {600, 260}, 6, palette[0]);
    const Rect textRect{20, 400, 584, 80};
    renderer.DrawText("Level <color=#FFD700>12</color> cleared", textRect,
                      {.size = 40, .hAlign = HAlign::Center, .vAlign = VAlign::Middle, .bold = true});
    renderer.EndFrame();

    testsupport::TempDir dir;
    const std::string path = dir.Str() + "/frame.png";
    ASSERT_TRUE(renderer.SavePng(path));
    Image image;
    std::string error;
    ASSERT_TRUE(LoadPngPixels(path, image, &error)) << error;
    EXPECT_EQ(image.width, 624);
    EXPECT_EQ(image.height, 1344);

    std::set<uint32_t> colours(image.pixels.begin(), image.pixels.end());
    EXPECT_GE(colours.size(), 12u) << "shapes, text and its gold tag should give many colours";
    for (const Color& c : palette) {
        // Rounds because the palette holds floats: 230 / 255 * 255 may come back slightly under
        // 230, and truncating would then look for 229.
        uint32_t want = Rgb(std::lround(c.r * 255), std::lround(c.g * 255), std::lround(c.b * 255));
        EXPECT_TRUE(colours.count(want)) << std::hex << want;
    }

    const uint32_t background = Rgb(20, 30, 40);
    if (renderer.HasFont()) {
        // The rectangle has 584 * 80 = 46,720 pixels; those that are no longer background are the
        // text.
        EXPECT_GT(textRect.w * textRect.h - CountWhere(image, textRect, background), 1500)
            << "text pixels where the text was drawn";
        EXPECT_GT(CountWhere(image, textRect, Rgb(255, 215, 0)), 20) << "the tagged part is gold";
    }
    EXPECT_EQ(CountWhere(image, {0, 600, 624, 200}, background), 624 * 200) << "nothing drawn there";
}

TEST(RendererFrame, LoadPngReportsAFileThatIsNotAnImage) {
    testsupport::TempDir dir;
    const std::string path = dir.Str() + "/broken.png";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("not a png", f);
    std::fclose(f);
    Image image;
    std::string error;
    EXPECT_FALSE(LoadPngPixels(path, image, &error));
    EXPECT_NE(error.find("broken.png"), std::string::npos);
}

TEST(RendererFrame, SavePngToAnUnwritablePathFailsCleanly) {
    Renderer renderer;
    RendererOptions options;
    options.width = 32;
    options.height = 32;
    ASSERT_TRUE(renderer.Open(options));
    // A finished frame is there to save, which leaves the missing folder as the reason for the
    // failure.
    renderer.BeginFrame(kBackground);
    renderer.EndFrame();
    EXPECT_FALSE(renderer.SavePng("/nonexistent-folder/for/sure/frame.png"));
}

TEST(RendererFrame, ClosedRendererIgnoresEveryCall) {
    Renderer renderer;
    // Open was never called. Drawing, clipping and ending a frame must all do nothing here, while
    // calls with a result return an empty one: zero width, false, no events.
    renderer.BeginFrame(kBackground);
    renderer.FillRect({0, 0, 10, 10}, Color::White());
    renderer.DrawText("hello", {0, 0, 100, 20}, {});
    renderer.PushClip({0, 0, 5, 5});
    renderer.PopClip();
    renderer.EndFrame();
    EXPECT_EQ(renderer.MeasureText("hello", 20).x, 0);
    EXPECT_FALSE(renderer.SavePng("never.png"));
    EXPECT_TRUE(renderer.PollEvents().empty());
}

TEST(RendererFrame, BadScreenSizeDoesNotOpen) {
    Renderer renderer;
    RendererOptions options;
    // The height keeps its default, so one bad side is enough to refuse.
    options.width = 0;
    EXPECT_FALSE(renderer.Open(options));
    EXPECT_FALSE(renderer.IsOpen());
}

TEST_F(HeadlessRenderer, ConcavePolygonCoversItsAreaAndNotItsNotch) {
    // A "C" opening to the right: the notch between the arms must stay empty.
    const Vec2 c[] = {{20, 20}, {120, 20}, {120, 50}, {60, 50}, {60, 100}, {120, 100}, {120, 130}, {20, 130}};
    renderer.FillPolygon(c, Color::White());
    Image image = Frame();
    const uint32_t white = Rgb(255, 255, 255);
    EXPECT_EQ(image.At(40, 75), white) << "spine";
    EXPECT_EQ(image.At(100, 30), white) << "upper arm";
    EXPECT_EQ(image.At(100, 120), white) << "lower arm";
    EXPECT_EQ(image.At(90, 75), Rgb(20, 30, 40)) << "notch";
    // Area: 100x110 minus the 60x50 notch, give or take the edge rows.
    int covered = CountWhere(image, {0, 0, 200, 160}, white);
    // 11,000 - 3,000 = 8,000 pixels; the 220 allowed is about two rows of the full width.
    EXPECT_NEAR(covered, 100 * 110 - 60 * 50, 220);
}

TEST_F(HeadlessRenderer, TranslucentFillsBlendOnceEvenWherePiecesMeet) {
    // A rounded panel is drawn in several pieces; a seam drawn twice would show darker.
    renderer.FillRect({0, 0, 200, 160}, Color::Black());
    // Half-transparent white over black gives about 128. A spot blended twice would reach about
    // 191, so a seam stands out clearly.
    renderer.FillRoundedRect({10, 10, 180, 100}, 20, Color(1, 1, 1, 0.5f));
    renderer.FillCircle({100, 135}, 20, Color(1, 1, 1, 0.5f));
    Image image = Frame();
    std::set<uint32_t> inside;
    // The row crosses the panel from side to side, and the column runs down its left strip between
    // the corners, which end at y 30 and begin again at y 90. Both lines pass over places where
    // pieces may meet.
    for (int x = 12; x < 188; ++x) inside.insert(image.At(x, 60));
    for (int y = 32; y < 88; ++y) inside.insert(image.At(12, y));
    ASSERT_EQ(inside.size(), 1u) << "one blended colour across the panel";
    EXPECT_NEAR(Image::Red(*inside.begin()), 128, 2);
    EXPECT_NEAR(Image::Red(image.At(100, 135)), 128, 2);
}

TEST_F(HeadlessRenderer, TranslucentConcaveShapeBlendsOnceAcrossItsTriangles) {
    // A concave outline is filled as the triangles it is cut into; a shared edge filled by both
    // neighbours would show as a darker seam, one left out as a line of background.
    renderer.FillRect({0, 0, 200, 160}, Color::Black());
    const Vec2 c[] = {{20, 20}, {120, 20}, {120, 50}, {60, 50}, {60, 100}, {120, 100}, {120, 130}, {20, 130}};
    renderer.FillPolygon(c, Color(1, 1, 1, 0.5f));
    Image image = Frame();
    std::set<uint32_t> inside;
    // Samples the spine, then a row along the upper arm, one pixel in from the outline so that
    // edge pixels do not count as a second colour.
    for (int y = 21; y < 129; ++y)
        for (int x = 21; x < 59; ++x) inside.insert(image.At(x, y));
    for (int x = 21; x < 119; ++x) inside.insert(image.At(x, 35));
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_NEAR(Image::Red(*inside.begin()), 128, 2);
}

TEST_F(HeadlessRenderer, ShapesAndTextKeepTheOrderOfTheirCalls) {
    if (!renderer.HasFont()) GTEST_SKIP() << "no font on this machine";
    const uint32_t red = Rgb(255, 0, 0);
    // Text over a panel shows; a panel drawn after text hides it.
    renderer.FillRect({0, 0, 100, 160}, Color::FromBytes(255, 0, 0));
    renderer.DrawText("WWW", {0, 40, 100, 80}, {.size = 40, .color = Color::White()});
    renderer.DrawText("WWW", {100, 40, 100, 80}, {.size = 40, .color = Color::White()});
    renderer.FillRect({100, 0, 100, 160}, Color::FromBytes(255, 0, 0));
    Image image = Frame();
    // More than 200 pixels must have stopped being red, while on the right not a single one may,
    // although the same text was drawn there first.
    EXPECT_LT(CountWhere(image, {0, 0, 100, 160}, red), 100 * 160 - 200) << "text on the left panel";
    EXPECT_EQ(CountWhere(image, {100, 0, 100, 160}, red), 100 * 160) << "the right panel covers its text";
}

TEST_F(HeadlessRenderer, ShapesFarOffScreenOrNotFiniteDrawOnlyWhatIsOnScreen) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Coordinates this large do not fit an int, so the shape has to be cut to the screen before it
    // is turned into pixels.
    renderer.FillRect({-1e30f, -1e30f, 2e30f, 2e30f}, Color::White());  // covers the screen
    // One infinite and one undefined coordinate. The polygon must draw nothing: a black pixel from
    // it or from the far circle would make the white count below fall short.
    const Vec2 bad[] = {{0, 0}, {inf, 10}, {10, nan}};
    renderer.FillConvexPolygon(bad, Color::Black());
    renderer.FillCircle({1e9f, 1e9f}, 50, Color::Black());
    // Two pixels thick around y 80, so it fills rows 79 and 80 across the screen and leaves 158
    // rows white.
    renderer.StrokeLine({-1e6f, 80}, {1e6f, 80}, 2, Color::FromBytes(255, 0, 0));
    Image image = Frame();
    EXPECT_EQ(CountWhere(image, {0, 0, 200, 160}, Rgb(255, 0, 0)), 200 * 2) << "the line's two rows";
    EXPECT_EQ(CountWhere(image, {0, 0, 200, 160}, Rgb(255, 255, 255)), 200 * 158);
}

// Soft edges as a window draws them: the pixels along an edge take the share of them the shape
// covers, the inside keeps its exact colour, and a concave outline shows no seam where it is cut.
TEST(RendererFrame, SoftEdgesWeighEdgePixelsAndLeaveInsidesExact) {
    Renderer renderer;
    RendererOptions options;
    options.width = 200;
    options.height = 160;
    // Asked for outright, since the headless tests above rely on hard edges and exact colours.
    options.antialias = RendererOptions::Antialias::On;
    ASSERT_TRUE(renderer.Open(options));
    ASSERT_TRUE(renderer.IsAntialiased());
    renderer.BeginFrame(Color::Black());
    renderer.FillRect({10.5f, 10, 40, 40}, Color::White());  // a half-covered column at x = 10
    const Vec2 c[] = {{80, 20},   {180, 20},  {180, 50},  {120, 50},
                      {120, 100}, {180, 100}, {180, 130}, {80, 130}};
    renderer.FillPolygon(c, Color(1, 1, 1, 0.5f));
    // The middle row runs from 40 - 30.3 = 9.7 to 70.3, so pixels 9 and 70 are covered by about a
    // third and those between them fully.
    renderer.FillCircle({40, 110}, 30.3f, Color::FromBytes(0, 255, 0));
    renderer.EndFrame();
    Image image;
    ASSERT_TRUE(renderer.ReadPixels(image));

    // The rectangle spans 10.5 to 50.5: columns 11 to 49 are full, 10 and 50 are half covered, and
    // 9 lies outside.
    EXPECT_EQ(image.At(30, 30), Rgb(255, 255, 255));
    EXPECT_NEAR(Image::Red(image.At(10, 30)), 128, 3) << "half the pixel is covered";
    EXPECT_EQ(image.At(9, 30), Rgb(0, 0, 0));
    EXPECT_NEAR(Image::Red(image.At(50, 30)), 128, 3) << "the right edge at 50.5 too";

    std::set<uint32_t> inside;
    for (int y = 21; y < 129; ++y)
        for (int x = 81; x < 119; ++x) inside.insert(image.At(x, y));
    EXPECT_EQ(inside.size(), 1u) << "one blended colour, no seam along the cuts";

    EXPECT_EQ(image.At(40, 110), Rgb(0, 255, 0));
    int partial = 0;
    for (int x = 0; x < 80; ++x) {
        const int g = Image::Green(image.At(x, 110));
        partial += g > 0 && g < 255;
    }
    EXPECT_EQ(partial, 2) << "one weighed pixel at each end of the circle's middle row";
}

// What a later opaque rectangle covers is not drawn at all, and what it covers only in part is
// drawn where it shows; nothing that shows may be lost, whatever covers it.
TEST_F(HeadlessRenderer, DrawingHiddenByLaterOpaqueRectanglesIsLeftOutAndTheRestShows) {
    const Color red = Color::FromBytes(255, 0, 0), blue = Color::FromBytes(0, 0, 255);
    renderer.FillRect({0, 0, 200, 160}, Color::FromBytes(0, 255, 0));  // under everything: the clear's twin
    renderer.FillRect({10, 10, 180, 140}, red);                        // half under the panel below
    renderer.FillCircle({100, 40}, 8, blue);                           // wholly under the panel
    renderer.DrawText("hidden", {60, 30, 80, 20}, {.size = 14});
    renderer.FillRect({0, 20, 200, 60}, Color::FromBytes(40, 40, 40));  // the panel
    renderer.FillRect({0, 90, 200, 20}, Color(1, 1, 1, 0.5f));          // translucent: hides nothing
    renderer.FillRoundedRect({120, 100, 60, 50}, 20, Color::FromBytes(40, 40, 40));  // not upright: its
    renderer.PushClip({0, 0, 200, 15});                                 // corners let the red through
    renderer.FillRect({0, 0, 200, 160}, Color::FromBytes(40, 40, 40));  // clipped: hides only its rows
    renderer.PopClip();
    Image image = Frame();
    const uint32_t panel = Rgb(40, 40, 40);
    EXPECT_EQ(image.At(100, 40), panel) << "the circle is under the panel";
    EXPECT_EQ(CountWhere(image, {0, 20, 200, 60}, panel), 200 * 60) << "no text came through";
    EXPECT_EQ(CountWhere(image, {0, 0, 200, 15}, panel), 200 * 15);
    // Row 17 lies between the clip, which ends at 15, and the panel, which starts at 20; column 5
    // is left of the red rectangle. Only the green fill reaches this point.
    EXPECT_EQ(image.At(5, 17), Rgb(0, 255, 0)) << "the background left and below the clip";
    // Row 85 falls in the gap between the panel's end at 80 and the band's start at 90.
    EXPECT_EQ(image.At(50, 85), Rgb(255, 0, 0)) << "the red rectangle below the panel";
    // Half white over red keeps red at 255 and lifts green from 0 to about 128, which shows that
    // the red below was still drawn.
    EXPECT_NEAR(Image::Red(image.At(50, 100)), 255, 1) << "under the translucent band";
    EXPECT_NEAR(Image::Green(image.At(50, 100)), 128, 2);
    // Just below the band, which ends at 110, and a little over 20 from the corner's centre at
    // (140, 120), so outside the curve. Treating the rounded shape as a full rectangle would lose
    // this pixel.
    EXPECT_EQ(image.At(121, 111), Rgb(255, 0, 0)) << "in the rounded corner";
    // Every draw in full would write about three and a half screens of pixels; without the clear,
    // the circle and the background's top rows, two and a half at most.
    EXPECT_LT(renderer.Stats().pixelsFilled, 200 * 160 * 5 / 2);
}

TEST_F(HeadlessRenderer, ClipsNestAndAnEmptyClipDrawsNothing) {
    renderer.PushClip({0, 0, 100, 160});
    // This rectangle alone would reach x 150; the outer clip cuts it at 100, which leaves 50 * 80
    // white pixels.
    renderer.PushClip({50, 0, 100, 80});  // intersects to x 50..100, y 0..80
    renderer.FillRect({0, 0, 200, 160}, Color::White());
    // An empty intersection must stay in force as a clip that lets nothing through, and must not
    // be taken for having no clip.
    renderer.PushClip({150, 100, 20, 20});  // outside the clip in force: empty
    renderer.FillRect({0, 0, 200, 160}, Color::FromBytes(255, 0, 0));
    renderer.DrawText("hidden", {0, 0, 200, 160}, {.size = 30});
    renderer.PopClip();
    renderer.PopClip();
    renderer.PopClip();
    renderer.PopClip();  // one too many: ignored
    renderer.FillRect({190, 150, 10, 10}, Color::FromBytes(0, 255, 0));
    Image image = Frame();
    EXPECT_EQ(CountWhere(image, {0, 0, 200, 160}, Rgb(255, 255, 255)), 50 * 80);
    EXPECT_EQ(image.At(75, 40), Rgb(255, 255, 255));
    EXPECT_EQ(CountWhere(image, {0, 0, 200, 160}, Rgb(255, 0, 0)), 0);
    EXPECT_EQ(image.At(195, 155), Rgb(0, 255, 0)) << "the clip stack is empty again";
}

TEST_F(HeadlessRenderer, GradientTrianglesInterpolateColours) {
    // Red along the top fades to blue at the lower left corner. Near the top, at row 5, blue has a
    // share of about 3%; at row 80 of 160 the two are about even, hence 128 for both.
    const Vertex tris[] = {{{0, 0}, Color::FromBytes(255, 0, 0)},
                           {{200, 0}, Color::FromBytes(255, 0, 0)},
                           {{0, 160}, Color::FromBytes(0, 0, 255)}};
    renderer.FillTriangles(tris);
    Image image = Frame();
    EXPECT_GT(Image::Red(image.At(5, 5)), 240);
    uint32_t middle = image.At(5, 80);
    EXPECT_NEAR(Image::Red(middle), 128, 12);
    EXPECT_NEAR(Image::Blue(middle), 128, 12);
}

TEST_F(HeadlessRenderer, TextIsCachedAndTheCacheIsBounded) {
    if (!renderer.HasFont()) GTEST_SKIP() << "no font on this machine";
    // The second limit is set so high that the count of three entries is what evicts.
    renderer.SetTextCacheLimits(3, size_t{1} << 30);
    for (const char* text : {"one", "two", "three", "four", "five"})
        renderer.DrawText(text, {0, 0, 200, 40}, {});
    // Five texts went in, so "three", "four" and "five" are left.
    EXPECT_EQ(renderer.TextCacheSize(), 3u);
    renderer.EndFrame();

    renderer.BeginFrame(kBackground);
    renderer.DrawText("five", {0, 0, 200, 40}, {.color = Color::FromBytes(255, 0, 0)});
    renderer.DrawText("four", {0, 50, 200, 40}, {.color = Color(1, 1, 1, 0.5f)});
    // The cache outlives the frame but the miss counter starts again with it: the first frame's
    // misses are not counted here.
    EXPECT_EQ(renderer.Stats().textCacheMisses, 0) << "another colour or alpha reuses the rendered text";
    // "five" and "four" were just used, so it is "three" that makes room, and the size stays at
    // its limit.
    renderer.DrawText("one", {0, 100, 200, 40}, {});
    EXPECT_EQ(renderer.Stats().textCacheMisses, 1) << "evicted as least recently used";
    EXPECT_EQ(renderer.TextCacheSize(), 3u);
}

TEST_F(HeadlessRenderer, WrappingBreaksAtTheWidthAndCutsOverlongWords) {
    if (!renderer.HasFont()) GTEST_SKIP() << "no font on this machine";
    const std::string text = "Zombies walk in from the right and the hero fights them";
    Vec2 line = renderer.MeasureText(text, 20);
    // The last argument is the width to wrap at; without it the text stays on one line.
    Vec2 wrapped = renderer.MeasureText(text, 20, false, 150);
    float lineHeight = renderer.LineHeight(20);
    EXPECT_GT(line.x, 150);
    EXPECT_LE(wrapped.x, 150);
    EXPECT_GE(wrapped.y, line.y + 2 * lineHeight) << "at least three lines";

    // There is no space to break at, so the word itself has to be cut to fit 60.
    Vec2 word = renderer.MeasureText("Ωμέγαααααααααααααααααααααααααααα", 20, false, 60);
    EXPECT_LE(word.x, 60);
    EXPECT_GE(word.y, line.y + lineHeight) << "one word over several lines";

    EXPECT_NEAR(renderer.MeasureText("a\nb\nc", 20).y, line.y + 2 * lineHeight, 1) << "newlines break";
    EXPECT_EQ(renderer.MeasureText("<color=red>ab</color>", 20).x, renderer.MeasureText("ab", 20).x)
        << "tags take no room";
}

TEST_F(HeadlessRenderer, TextAlignsInsideItsRectangle) {
    if (!renderer.HasFont()) GTEST_SKIP() << "no font on this machine";
    // Draws the text in a new frame and returns the first and last columns that are not
    // background. The bounds start outside the image, so a frame without text returns 200 and -1
    // and fails the checks below.
    auto inkColumns = [&](HAlign align) {
        renderer.BeginFrame(kBackground);
        renderer.DrawText("Hi", {0, 0, 200, 160}, {.size = 24, .hAlign = align, .vAlign = VAlign::Bottom});
        Image image = Frame();
        int minX = 200, maxX = -1, minY = 160;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                if (image.At(x, y) != Rgb(20, 30, 40)) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                }
        EXPECT_GT(minY, 120) << "bottom aligned";
        return std::pair{minX, maxX};
    };
    auto [leftMin, leftMax] = inkColumns(HAlign::Left);
    auto [midMin, midMax] = inkColumns(HAlign::Center);
    auto [rightMin, rightMax] = inkColumns(HAlign::Right);
    EXPECT_LT(leftMin, 5);
    // The middle of the drawn columns, not of the measured text, so a few pixels are allowed for
    // uneven space around the letters.
    EXPECT_NEAR((midMin + midMax) / 2, 100, 4);
    EXPECT_GT(rightMax, 194);
}

// Needs a display: skipped under plain ctest, run with xvfb-run.
TEST(RendererWindow, FrameReadsBackAtTheScreenSize) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    Renderer renderer;
    RendererOptions options;
    options.headless = false;
    options.width = 120;
    options.height = 240;
    ASSERT_TRUE(renderer.Open(options));
    renderer.BeginFrame(kBackground);
    // Covers the left half only, so that the two sampled points tell drawn pixels from background.
    renderer.FillRect({0, 0, 60, 240}, Color::White());
    renderer.DrawText("window", {0, 100, 120, 40}, {.size = 20});
    testsupport::TempDir dir;
    ASSERT_TRUE(renderer.SavePng(dir.Str() + "/window.png")) << "before EndFrame, as a screenshot is taken";
    renderer.EndFrame();
    renderer.WaitForNextFrame();
    (void)renderer.PollEvents();
    Image image;
    ASSERT_TRUE(LoadPngPixels(dir.Str() + "/window.png", image));
    EXPECT_EQ(image.width, 120);
    EXPECT_EQ(image.height, 240);
    EXPECT_EQ(image.At(10, 10), Rgb(255, 255, 255));
    EXPECT_EQ(image.At(110, 10), Rgb(20, 30, 40));
}

// Needs a display, as above.
TEST(RendererWindow, HidingAndShowingTheWindowSendsTheGameToTheBackgroundAndBackOnce) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    Renderer renderer;
    RendererOptions options;
    options.headless = false;
    options.width = 120;
    options.height = 240;
    ASSERT_TRUE(renderer.Open(options));
    // Polls for about 200 ms and keeps only pause and resume, in order. It also drains the queue,
    // so a later call reports only what happened since.
    const auto lifecycle = [&renderer] {
        std::vector<InputEvent::Type> seen;
        for (int i = 0; i < 20; ++i) {  // the window system answers within a few polls
            for (const InputEvent& e : renderer.PollEvents())
                if (e.type == InputEvent::Type::Pause || e.type == InputEvent::Type::Resume)
                    seen.push_back(e.type);
            SDL_Delay(10);
        }
        return seen;
    };
    // Opening it (the video library may remake the window as it starts drawing) is no trip away.
    EXPECT_TRUE(lifecycle().empty());
    // The window is taken from SDL by its id because the test has to hide and show it from
    // outside, as the window system would, without telling the renderer.
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    SDL_HideWindow(window);
    EXPECT_EQ(lifecycle(), std::vector<InputEvent::Type>{InputEvent::Type::Pause});
    SDL_ShowWindow(window);
    EXPECT_EQ(lifecycle(), std::vector<InputEvent::Type>{InputEvent::Type::Resume});
    // Two reasons to be away overlap here, and polling starts only after both have ended. The
    // renderer may report nothing or one pause with its resume; a pair for each reason would be
    // wrong.
    SDL_MinimizeWindow(window);
    SDL_HideWindow(window);
    SDL_ShowWindow(window);
    SDL_RestoreWindow(window);
    const std::vector<InputEvent::Type> both = lifecycle();
    EXPECT_TRUE(both.empty() ||
                both == (std::vector<InputEvent::Type>{InputEvent::Type::Pause, InputEvent::Type::Resume}));
}

TEST(RendererFonts, MissingFontSkipsTextWithoutFailing) {
    Renderer renderer;
    RendererOptions options;
    options.width = 64;
    options.height = 32;
    options.fontPath = "/no/such/font.ttf";
    // A font that cannot be loaded must not stop the renderer from opening; text is then skipped
    // and measures zero.
    ASSERT_TRUE(renderer.Open(options));
    EXPECT_FALSE(renderer.HasFont());
    renderer.BeginFrame(kBackground);
    renderer.DrawText("hello", {0, 0, 64, 32}, {});
    EXPECT_EQ(renderer.MeasureText("hello", 20).x, 0);
    Image image;
    renderer.EndFrame();
    ASSERT_TRUE(renderer.ReadPixels(image));
    // A single colour in the whole image means that only the background was drawn.
    EXPECT_EQ(std::set<uint32_t>(image.pixels.begin(), image.pixels.end()).size(), 1u);
}

TEST(RendererFonts, FontPathComesFromTheEnvironment) {
    // Set before Open, which is when the font is chosen, and removed right after it so that later
    // tests in the same process do not inherit the bad path.
    setenv("VORNIK_FONT", "/no/such/font-from-env.ttf", 1);
    Renderer renderer;
    RendererOptions options;
    options.width = 16;
    options.height = 16;
    ASSERT_TRUE(renderer.Open(options));
    unsetenv("VORNIK_FONT");
    EXPECT_FALSE(renderer.HasFont());
}

}  // namespace
