#pragma once
#include "engine/math/Vec.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// The fight camera: registers as CAM and shakes its own object at five fixed strengths. Each
// shake ends with its own return to the rest position, so overlapping shakes still settle there.
class Cam : public VnBehaviour {
public:
    // Seconds of shaking and its strength in world units.
    void CamShake(float duration = 1, float strength = 1);
    void CamShakeMicro() { CamShake(0.1f, 0.025f); }
    void CamShakeMini() { CamShake(0.1f, 0.1f); }
    void CamShakeLight() { CamShake(0.2f, 0.2f); }
    void CamShakeStrong() { CamShake(0.3f, 0.3f); }
    void CamShakeHeavy() { CamShake(0.5f, 0.5f); }
    // Ends the shakes (at their ends) and takes the current local position as the rest position.
    void ResetCam();
    void SetCamBase();
    engine::Vec3 basePos() const { return _basePos; }

    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90;
    static constexpr float kReturnShare = 0.5f;

    void Wake() override;

private:
    engine::Vec3 _basePos;
};

}  // namespace Vornik
