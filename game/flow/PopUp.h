#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class Text;
}

namespace Vornik {

// A floating number: it pops in, drifts along its up direction and fades out, then destroys itself.
// It lives exactly as long as its fade, `totalDuration` seconds from its first frame. The pop-up moves
// in the world; its text is an interface element placed each frame where the main camera shows that
// world point.
class PopUp : public VnBehaviour {
public:
    engine::Ref<engine::Text> text;
    // Drift speed, world units per second.
    float _speedNormal = 1;
    // Seconds of the fade, and so of the pop-up's life.
    float totalDuration = 1;
    // Seconds left, counted down every frame.
    float currentDuration = 0;

    void Wake() override;
    void Start() override;
    // Scales in from nothing in 0.15 s and fades the text out over totalDuration, then destroys the
    // object.
    virtual void Appear();
    // Text colour and the number as a plain integer.
    virtual void SetValue(int moneyCount, engine::Rgba colorHit);
    virtual void Move();
    void Update() override;
    // Keeps the text over the pop-up's world position on screen, wherever it drifts.
    void LateUpdate() override;

    float currentSpeed() const { return _currentSpeed; }
    void Fields(engine::FieldVisitor& v) override;

protected:
    float _currentSpeed = 0;
    float _baseScale = 1;
};

}  // namespace Vornik
