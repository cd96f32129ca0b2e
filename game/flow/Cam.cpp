/*
 * Shakes the camera's object and brings it back to a stored rest position. Waking records the
 * field of view and the rest position; a shake then runs as a tween whose completion starts the
 * return tween.
 */
#include "game/flow/Cam.h"

#include "engine/core/GameObject.h"
#include "engine/scene2d/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Vornik {

void Cam::Fields(engine::FieldVisitor& v) {
    v("vnCamera", vnCamera);
}

void Cam::Wake() {
    VnBehaviour::Wake();
    setCam(this);
    if (!vnCamera) vnCamera = gameObject()->GetComponent<engine::Camera>();
    // Must be read before ResetCam, which writes this value back to the camera.
    if (engine::Camera* c = vnCamera.Get()) _baseFOV = c->fieldOfView;
    ResetCam();
}

void Cam::Methods(engine::MethodVisitor& v) {
    v("CamShakeMicro", [this] { CamShakeMicro(); });
    v("CamShakeMini", [this] { CamShakeMini(); });
    v("CamShakeLight", [this] { CamShakeLight(); });
    v("CamShakeStrong", [this] { CamShakeStrong(); });
    v("CamShakeHeavy", [this] { CamShakeHeavy(); });
}

engine::GameObject* Cam::Moved() const {
    engine::Camera* c = vnCamera.Get();
    return c ? c->gameObject() : gameObject();
}

void Cam::SetCamBase() {
    _basePos = Moved()->localPosition();
}

void Cam::ResetCam() {
    // Shakes end before the position is read, or a mid-shake offset would become the rest
    // position.
    engine::tween::KillTweensOf(this, true);
    SetCamBase();
    if (engine::Camera* c = vnCamera.Get()) c->fieldOfView = _baseFOV;
}

void Cam::CamShake(float duration, float strength) {
    engine::tween::KillTweensOf(this, true);
    engine::tween::ShakePosition(Moved(), duration, strength, kShakeVibrato, kShakeRandomness, true)
        .SetTarget(this)
        .OnComplete([this, duration] {
            engine::tween::MoveLocal(Moved(), _basePos, duration * kReturnShare).SetTarget(this);
        });
}

}  // namespace Vornik
