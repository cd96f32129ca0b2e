#include "game/flow/PopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene2d/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Vornik {

namespace {
constexpr float kAppearSeconds = 0.15f;
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
}  // namespace

void PopUp::Fields(engine::FieldVisitor& v) {
    v("text", text);
    v("_speedNormal", _speedNormal);
    v("totalDuration", totalDuration);
}

void PopUp::Wake() {
    VnBehaviour::Wake();
    currentDuration = totalDuration;
    _currentSpeed = _speedNormal;
    _baseScale = gameObject()->localScale().x;
}

void PopUp::Start() {
    Appear();
}

void PopUp::Appear() {
    engine::GameObject* go = gameObject();
    go->SetLocalScale(engine::Vec3{0, 0, 0});
    engine::tween::Scale(go, _baseScale, kAppearSeconds);
    engine::Text* label = text.Get();
    if (!label) {
        // Nothing to fade: still go away on time rather than linger for ever.
        InvokeCallback(totalDuration, [this] { world().Destroy(gameObject()); });
        return;
    }
    engine::Rgba clear = label->color;
    clear.a = 0;
    engine::Ref<engine::Text> ref = label;
    engine::tween::ColorTo([ref] { return ref ? ref->color : engine::Rgba{}; },
                           [ref](engine::Rgba c) {
                               if (ref) ref->color = c;
                           },
                           clear, totalDuration)
        .SetEase(engine::Ease::InQuint)
        .SetTarget(this)
        .OnComplete([this] { world().Destroy(gameObject()); });
}

void PopUp::SetValue(int moneyCount, engine::Rgba colorHit) {
    engine::Text* label = text.Get();
    if (!label) return;
    label->color = colorHit;
    label->SetText(std::to_string(moneyCount));
}

void PopUp::Move() {
    engine::GameObject* go = gameObject();
    const float angle = go->worldRotationZ() * kDegreesToRadians;
    const engine::Vec3 up{-std::sin(angle), std::cos(angle), 0};
    go->SetLocalPosition(go->localPosition() + up * (_currentSpeed * world().time.deltaTime));
}

void PopUp::Update() {
    currentDuration -= world().time.deltaTime;
    Move();
}

void PopUp::LateUpdate() {
    engine::Text* label = text.Get();
    engine::RectTransform* rect =
        label ? label->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Camera* camera = rect ? engine::Camera::Main(world()) : nullptr;
    if (camera) rect->SetScreenPosition(camera->WorldToScreenPoint(gameObject()->position()));
}

}  // namespace Vornik
