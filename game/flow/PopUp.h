#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Vec.h"
#include "engine/render/Affine2D.h"
#include "game/framework/VnBehaviour.h"

#include <cstdint>

namespace engine {
class RectTransform;
class Text;
struct UiState;
}  // namespace engine

namespace Vornik {

// What every floating number of a frame shares, read once a frame rather than once a number: a
// burst of hits can leave dozens of them up, each placing itself through the same camera.
class PopUpFrame : public engine::WorldService {
public:
    explicit PopUpFrame(engine::World& world) : _world(world) {}

    // Where the main camera shows a world point this frame; false when there is no camera.
    bool WorldToScreen(engine::Vec3 world, engine::Vec2& screen);

private:
    engine::World& _world;
    int64_t _cameraFrame = -1;
    bool _hasCamera = false;
    engine::Affine2D _view;
};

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
    // Eases `_currentSpeed` from its present value to `to` over `seconds`, stepped with the fade.
    void SettleSpeed(float to, float seconds);
    // The pop-up's fade ended: it goes away (a pooled one goes back to its pool instead).
    virtual void Finish();
    // Called each frame once the text is over its world point (not without a camera to place it
    // through): `parent` is the state of the
    // pop-up's own object, which its texts are laid out in.
    virtual void Placed(engine::RectTransform& rect, const engine::UiState& parent);
    // The text's rect transform, looked up once.
    engine::RectTransform* textRect();
    // Forgets what was worked out for the last life: the drift direction and the running eases.
    void ResetMotion();

    float _currentSpeed = 0;
    float _baseScale = 1;

private:
    // Steps the pop-in, the fade and the settle by one frame of game time.
    void StepEases(float dt);

    // Scale, fade and speed ease inline rather than as tweens: a fight keeps many numbers alive and
    // starts several a second, and three tweens each were most of their cost.
    bool _popping = false;
    float _popElapsed = 0;
    bool _fading = false;
    float _fadeElapsed = 0;
    engine::Rgba _fadeFrom, _fadeTo;
    bool _settling = false;
    float _settleElapsed = 0, _settleSeconds = 0, _settleFrom = 0, _settleTo = 0;
    // The drift direction: the tilt is set on the first frame and nothing turns the number after.
    bool _hasUp = false;
    engine::Vec3 _up;
    engine::Ref<engine::RectTransform> _textRect;
    PopUpFrame* _frame = nullptr;
};

}  // namespace Vornik
