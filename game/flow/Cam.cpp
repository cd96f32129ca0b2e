#include "game/flow/Cam.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Vornik {

void Cam::Wake() {
    VnBehaviour::Wake();
    setCam(this);
    SetCamBase();
}

void Cam::SetCamBase() { _basePos = gameObject()->localPosition(); }

void Cam::ResetCam() {
    engine::tween::KillTweensOf(this, true);
    SetCamBase();
}

void Cam::CamShake(float duration, float strength) {
    engine::tween::KillTweensOf(this, true);
    engine::GameObject* o = gameObject();
    engine::tween::ShakePosition(o, duration, strength, kShakeVibrato, kShakeRandomness, true)
        .SetTarget(this)
        .OnComplete([this, duration] {
            engine::tween::MoveLocal(gameObject(), _basePos, duration * kReturnShare).SetTarget(this);
        });
}

}  // namespace Vornik
