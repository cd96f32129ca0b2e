/*
 * Loads the menu scene and drives its camera shakes frame by frame, checking that the camera ends
 * exactly on its rest position. The fixture fetches the camera behaviour and its engine camera
 * once, then `Swing` steps the scene and measures each frame against `basePos`. Presets,
 * overlapping shakes and a reset to a new rest are covered in turn.
 */
#include "game/flow/Cam.h"

#include "engine/core/GameObject.h"
#include "engine/scene2d/Camera.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Vornik;

namespace {

class CamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.Load("Scenes/Menus"));
        cam = VnBehaviour::CAM.Get();
        ASSERT_NE(cam, nullptr);
        camera = cam->vnCamera.Get();
        ASSERT_NE(camera, nullptr);
    }
    engine::Vec3 Position() const { return camera->gameObject()->localPosition(); }
    // The largest distance from the rest position seen over `seconds`.
    float Swing(float seconds) {
        float most = 0;
        // Assumes 60 steps a second, so 1.0 gives 60 samples, one after each step.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            scene.Step();
            const engine::Vec3 d = Position() - cam->basePos();
            most = std::max(most, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
        }
        return most;
    }
    testsupport::GameScene scene;
    Cam* cam = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(CamTest, EveryPresetShakesAndReturnsExactlyToRest) {
    struct Case {
        const char* name;
        std::function<void(Cam&)> shake;
        float strength;
    } cases[] = {
        {"micro", &Cam::CamShakeMicro, 0.025f}, {"mini", &Cam::CamShakeMini, 0.1f},
        {"light", &Cam::CamShakeLight, 0.2f},   {"strong", &Cam::CamShakeStrong, 0.3f},
        {"heavy", &Cam::CamShakeHeavy, 0.5f},
    };
    const engine::Vec3 rest{1, 2, -10};
    EXPECT_EQ(cam->basePos(), rest);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.shake(*cam);
        const float swing = Swing(1.0f);  // shake and return take at most 0.75 s
        EXPECT_GT(swing, 0.0f);
        // The margin is half as much again as the strength: micro may swing 0.0375, heavy 0.75.
        EXPECT_LE(swing, c.strength * 1.5f);
        // Compared exactly, since the cases share one camera and a leftover offset would carry
        // into the next.
        EXPECT_EQ(Position(), rest);
    }
}

TEST_F(CamTest, OverlappingShakesStillSettleAtRest) {
    cam->CamShakeHeavy();
    scene.StepSeconds(0.2f);
    cam->CamShakeMini();
    scene.StepSeconds(0.05f);
    cam->CamShakeStrong();
    scene.StepSeconds(1.5f);
    EXPECT_EQ(Position(), cam->basePos());
}

TEST_F(CamTest, ResetTakesTheNewRestAndRestoresTheFieldOfView) {
    EXPECT_EQ(cam->baseFOV(), 50);
    camera->fieldOfView = 30;
    // Position and field of view are treated differently: the reset adopts the moved position as
    // the new rest but puts the field of view back to 50.
    camera->gameObject()->SetLocalPosition({4, 0, -10});
    cam->ResetCam();
    EXPECT_EQ(camera->fieldOfView, 50);
    EXPECT_EQ(cam->basePos(), (engine::Vec3{4, 0, -10}));
    cam->CamShakeLight();
    scene.StepSeconds(1);
    EXPECT_EQ(Position(), (engine::Vec3{4, 0, -10}));
}

}  // namespace
