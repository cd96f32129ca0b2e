/*
 * Checks how a camera maps between world and screen, which camera counts as the main one, and what
 * its background setting does to the drawn frame. The conversion tests build a bare World per case
 * and go both ways between a world point and a pixel. The tests that need a screen or pixels use
 * the shared WorldScene helper, changing the camera between draws and reading colours back.
 */
#include "engine/scene2d/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/engine/scene2d/WorldScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;
using scene2dtest::WorldScene;

namespace {

// One camera setup with a world point and the pixel it lands on. The perspective rows set
// orthographicSize to 99, a value that would give a plainly wrong pixel if that projection used
// it.
struct ConversionCase {
    const char* name;
    Vec3 cameraPosition;
    float cameraTurn;  // degrees
    bool orthographic;
    float orthographicSize, fieldOfView, planeDistance;
    Vec3 world;
    Vec2 screen;
};

// On the default 624×1344 screen. Size 6.72 is 100 pixels a unit; 60° at 10 units is a half-height
// of 5.7735, 116.39 pixels a unit.
const ConversionCase kConversions[] = {
    {"centre", {0, 0, -10}, 0, true, 6.72f, 60, 10, {0, 0, 0}, {312, 672}},
    {"up is up the screen", {0, 0, -10}, 0, true, 6.72f, 60, 10, {1, 2, 0}, {412, 472}},
    {"camera moved", {3, -1, -10}, 0, true, 6.72f, 60, 10, {3, -1, 5}, {312, 672}},
    {"zoomed out", {0, 0, -10}, 0, true, 13.44f, 60, 10, {1, 1, 0}, {362, 622}},
    {"field of view", {0, 0, -10}, 0, false, 99, 60, 10, {1, 0, 0}, {312 + 116.394f, 672}},
    {"narrower field is closer", {0, 0, -10}, 0, false, 99, 30, 10, {1, 0, 0}, {312 + 250.794f, 672}},
    // Turned a quarter counter-clockwise, the camera's right is the world's +y.
    {"camera turned", {0, 0, -10}, 90, true, 6.72f, 60, 10, {0, 1, 0}, {412, 672}},
};

TEST(WorldCameraTest, WorldAndScreenPointsConvertBothWays) {
    for (const auto& c : kConversions) {
        World world;
        GameObject* o = world.CreateObject("Camera");
        o->SetLocalPosition(c.cameraPosition);
        o->SetLocalEulerAngles({0, 0, c.cameraTurn});
        auto* cam = o->AddComponent<Camera>();
        cam->orthographic = c.orthographic;
        cam->orthographicSize = c.orthographicSize;
        cam->fieldOfView = c.fieldOfView;
        cam->planeDistance = c.planeDistance;

        // For the second row, half the screen height is 672 pixels over 6.72 units, so 100 pixels
        // a unit. The point (1, 2) lands at 312 + 100 = 412 and 672 − 200 = 472, as screen y grows
        // downwards.
        const Vec2 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.name;
        EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.name;
        const Vec3 back = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f) << c.name;
        EXPECT_NEAR(back.y, c.world.y, 1e-3f) << c.name;
        // A pixel has no depth, so the way back always lands on the plane z = 0. The row with
        // world z = 5 shows it: x and y return, z does not.
        EXPECT_EQ(back.z, 0) << c.name;
    }
}

TEST(WorldCameraTest, VisibleRectFollowsTheScreensAspect) {
    WorldScene scene;
    scene.camera->gameObject()->SetLocalPosition({10, 2, 0});
    const Rect r = scene.camera->VisibleWorldRect();
    // The half-height is 6.72 and the half-width follows from the screen: 6.72 × 624 / 1344 =
    // 3.12. The rect starts at its lowest x and y, so y is the bottom edge in world space.
    EXPECT_NEAR(r.x, 10 - 3.12f, 1e-3f);
    EXPECT_NEAR(r.y, 2 - 6.72f, 1e-3f);
    EXPECT_NEAR(r.w, 6.24f, 1e-3f);
    EXPECT_NEAR(r.h, 13.44f, 1e-3f);
}

TEST(WorldCameraTest, NonsenseSizesStillGiveFiniteConversions) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        bool orthographic;
        float size, fov, distance;
    } cases[] = {{true, 0, 60, 10}, {true, -3, 60, 10},  {true, nan, 60, 10},
                 {false, 5, 0, 10}, {false, 5, 180, 10}, {false, 5, 60, 0}};
    for (const auto& c : cases) {
        World world;
        auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
        cam->orthographic = c.orthographic;
        cam->orthographicSize = c.size;
        cam->fieldOfView = c.fov;
        cam->planeDistance = c.distance;
        // This also fails for NaN, since no comparison with NaN is true.
        EXPECT_GT(cam->HalfHeight(), 0);
        EXPECT_TRUE(std::isfinite(cam->HalfHeight()));
        const Vec3 p = cam->ScreenToWorldPoint({100, 100});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.size << " " << c.fov << " " << c.distance;
    }
}

TEST(WorldCameraTest, MainCameraIsTheFirstEnabledOne) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    auto* first = world.CreateObject("First")->AddComponent<Camera>();
    auto* second = world.CreateObject("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
    // The first camera takes over again even though it was enabled last, so the order of enabling
    // does not decide.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(world), first);
    world.Destroy(first->gameObject());
    second->gameObject()->SetActive(true);
    // The result is checked after a frame has run, so nothing here depends on whether Destroy
    // takes effect at once.
    world.Frame(1.0f / 60);
    EXPECT_EQ(Camera::Main(world), second);
}

TEST(WorldCameraTest, BackgroundFillsTheScreenAndNoCameraDrawsNothing) {
    WorldScene scene;
    scene.Box("Box", nullptr, {0, 0}, {1, 1}, scene2dtest::kRed);
    scene.Draw();
    EXPECT_EQ(scene.At(5, 5), WorldScene::kSkyRgb);
    EXPECT_EQ(scene.AtWorld({0, 0}), scene2dtest::kRedRgb);

    // Without clearing, the corner is black while the box still draws. Disabling the camera below
    // removes the box too.
    scene.camera->clearBackground = false;
    scene.Draw();
    EXPECT_EQ(scene.At(5, 5), (scene2dtest::Rgb{0, 0, 0}));
    EXPECT_EQ(scene.AtWorld({0, 0}), scene2dtest::kRedRgb);

    scene.camera->SetEnabled(false);
    scene.Draw();
    EXPECT_EQ(scene.AtWorld({0, 0}), (scene2dtest::Rgb{0, 0, 0}));
}

}  // namespace
