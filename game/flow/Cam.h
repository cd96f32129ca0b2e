#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Vornik {

// The fight camera: registers as CAM and shakes the camera at five fixed strengths. Each shake ends
// with its own eased return to the rest position, so overlapping shakes still settle exactly there.
class Cam : public VnBehaviour {
public:
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90;
    // The return to rest lasts this share of the shake's duration.
    static constexpr float kReturnShare = 0.5f;

    // The scene camera; the Camera on this object when not set.
    engine::Ref<engine::Camera> vnCamera;

    // Seconds of shaking and its strength in world units.
    void CamShake(float duration = 1, float strength = 1);
    void CamShakeMicro() { CamShake(0.1f, 0.025f); }
    void CamShakeMini() { CamShake(0.1f, 0.1f); }
    void CamShakeLight() { CamShake(0.2f, 0.2f); }
    void CamShakeStrong() { CamShake(0.3f, 0.3f); }
    void CamShakeHeavy() { CamShake(0.5f, 0.5f); }
    // Ends the shakes (at their ends), takes the current local position as the rest position and
    // restores the field of view captured at wake.
    void ResetCam();
    void SetCamBase();

    engine::Vec3 basePos() const { return _basePos; }
    float baseFOV() const { return _baseFOV; }

    void Wake() override;
    void Fields(engine::FieldVisitor& v) override;
    // The presets, for animation events and buttons authored in content.
    void Methods(engine::MethodVisitor& v) override;

private:
    // The object that moves: the camera's, or this one when there is no camera.
    engine::GameObject* Moved() const;

    engine::Vec3 _basePos;
    float _baseFOV = 0;
};

}  // namespace Vornik
