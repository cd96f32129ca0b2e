/*
 * Runs a short-lived floating label that pops in, drifts along its own up direction, fades and
 * destroys itself. Update moves the object in the world, then LateUpdate advances the eases and
 * places the text at the projected screen position. Wake must run before Appear, since it records
 * the scale the pop-in grows to. The camera matrix comes from the world's PopUpFrame service,
 * which builds it at most once per frame.
 */
#include "game/flow/PopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene2d/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace Vornik {

namespace {
constexpr float kAppearSeconds = 0.15f;
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
// The eases a tween of the same length would follow: the pop-in and the settle take the tweens'
// default, the fade keeps the text readable for most of its life.
constexpr engine::Ease kPopEase = engine::Ease::OutQuad;
constexpr engine::Ease kFadeEase = engine::Ease::InQuint;
constexpr engine::Ease kSettleEase = engine::Ease::OutQuad;

// An ease `elapsed` seconds into `seconds`, landing exactly on its end as a tween does.
float Eased(engine::Ease ease, float elapsed, float seconds) {
    // A zero or negative length counts as finished, which also keeps the division below away from
    // zero.
    if (seconds <= 0 || elapsed >= seconds) return engine::EaseValue(ease, 1);
    return engine::EaseValue(ease, std::clamp(elapsed / seconds, 0.0f, 1.0f));
}

// Advances an ease's clock by a frame; true once it has reached its end.
bool Advance(float& elapsed, float seconds, float dt) {
    // The clock stops at the length: 0.14 s plus a 0.02 s frame gives 0.15, not 0.16. A zero frame
    // time holds the ease where it is.
    if (dt > 0) elapsed = std::min(elapsed + dt, std::max(seconds, 0.0f));
    return elapsed >= seconds;
}
}  // namespace

bool PopUpFrame::WorldToScreen(engine::Vec3 world, engine::Vec2& screen) {
    // The first call in a frame looks up the camera; later calls reuse the result, even when there
    // was none. A camera moved after that call counts from the next frame.
    if (_cameraFrame != _world.time.frameCount) {
        _cameraFrame = _world.time.frameCount;
        const engine::Camera* camera = engine::Camera::Main(_world);
        _hasCamera = camera != nullptr;
        if (camera)
            _view = camera->WorldToScreenMatrix(
                {static_cast<float>(_world.screen.width), static_cast<float>(_world.screen.height)});
    }
    if (!_hasCamera) return false;
    screen = _view.Apply(world.XY());
    return true;
}

void PopUp::Fields(engine::FieldVisitor& v) {
    v("text", text);
    v("_speedNormal", _speedNormal);
    v("totalDuration", totalDuration);
}

void PopUp::Wake() {
    VnBehaviour::Wake();
    currentDuration = totalDuration;
    _currentSpeed = _speedNormal;
    // Only x is read, because the pop-in writes the same scale on the three axes.
    _baseScale = gameObject()->localScale().x;
    _frame = &world().Service<PopUpFrame>();
}

void PopUp::Start() {
    Appear();
}

// Stops the eases and makes the next Move work out the up direction again. Speed, scale and colour
// stay as they are.
void PopUp::ResetMotion() {
    _popping = _fading = _settling = false;
    _hasUp = false;
}

void PopUp::Appear() {
    engine::GameObject* go = gameObject();
    go->SetLocalScale(engine::Vec3{0, 0, 0});
    _popping = true;
    _popElapsed = 0;
    engine::Text* label = text.Get();
    if (!label) {
        // Nothing to fade: still go away on time rather than linger for ever.
        InvokeCallback(totalDuration, [this] { Finish(); });
        return;
    }
    // The fade starts from the label's colour at this moment, so a colour given to SetValue must
    // be set before Appear; during the fade, StepEases overwrites it.
    _fadeFrom = label->color;
    _fadeTo = _fadeFrom;
    _fadeTo.a = 0;
    _fading = true;
    _fadeElapsed = 0;
}

void PopUp::SettleSpeed(float to, float seconds) {
    _settling = true;
    _settleElapsed = 0;
    _settleSeconds = seconds;
    // Starting from the current speed lets a new settle take over from an unfinished one without a
    // jump.
    _settleFrom = _currentSpeed;
    _settleTo = to;
}

void PopUp::Finish() {
    world().Destroy(gameObject());
}

void PopUp::StepEases(float dt) {
    using Mix = engine::TweenValue<float>;
    if (_popping) {
        _popping = !Advance(_popElapsed, kAppearSeconds, dt);
        const float s = Mix::Mix(0, _baseScale, Eased(kPopEase, _popElapsed, kAppearSeconds));
        gameObject()->SetLocalScale(engine::Vec3{s, s, s});
    }
    if (_settling) {
        _settling = !Advance(_settleElapsed, _settleSeconds, dt);
        _currentSpeed = Mix::Mix(_settleFrom, _settleTo, Eased(kSettleEase, _settleElapsed, _settleSeconds));
    }
    // The fade comes last because its end destroys the object.
    if (_fading) {
        const bool done = Advance(_fadeElapsed, totalDuration, dt);
        if (engine::Text* label = text.Get())
            label->color = engine::TweenValue<engine::Rgba>::Mix(
                _fadeFrom, _fadeTo, Eased(kFadeEase, _fadeElapsed, totalDuration));
        if (done) {
            _fading = false;
            Finish();
        }
    }
}

void PopUp::SetValue(int moneyCount, engine::Rgba colorHit) {
    engine::Text* label = text.Get();
    if (!label) return;
    label->color = colorHit;
    label->SetText(std::to_string(moneyCount));
}

void PopUp::Move() {
    engine::GameObject* go = gameObject();
    if (!_hasUp) {
        const float angle = go->worldRotationZ() * kDegreesToRadians;
        // Up turned by the object's rotation: 0 degrees gives (0, 1) and 90 degrees gives (-1, 0).
        // It is kept, so turning the object later does not bend its path.
        _up = {-std::sin(angle), std::cos(angle), 0};
        _hasUp = true;
    }
    go->SetLocalPosition(go->localPosition() + _up * (_currentSpeed * world().time.deltaTime));
}

void PopUp::Update() {
    currentDuration -= world().time.deltaTime;
    Move();
}

engine::RectTransform* PopUp::textRect() {
    if (engine::RectTransform* r = _textRect.Get()) return r;
    engine::Text* label = text.Get();
    engine::RectTransform* r = label ? label->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    _textRect = r;
    return r;
}

void PopUp::LateUpdate() {
    StepEases(world().time.deltaTime);
    // StepEases may just have finished the pop-up, and one being destroyed must not be placed.
    if (IsDestroying() || !gameObject()->activeInHierarchy()) return;
    engine::RectTransform* rect = textRect();
    engine::Vec2 at;
    if (!rect || !_frame || !_frame->WorldToScreen(gameObject()->position(), at)) return;
    // One walk up the tree for the pop-up's object serves every text placed under it this frame.
    const engine::UiState parent = engine::UiWalk::StateOf(*gameObject());
    rect->SetScreenPositionIn(at, parent);
    Placed(*rect, parent);
}

// Called by LateUpdate once the text has its place for the frame.
void PopUp::Placed(engine::RectTransform&, const engine::UiState&) {}

}  // namespace Vornik
