#include "game/combat/LifeBarFill.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace Vornik {

namespace {
float Clamp01(float v) {
    return std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

float LifeBarFill::Get(const engine::GameObject* fill) {
    if (!fill) return 0;
    if (auto* image = fill->GetComponent<engine::UiImage>()) return image->fillAmount;
    return fill->localScale().x;
}

void LifeBarFill::Set(engine::GameObject* fill, float amount) {
    if (!fill) return;
    amount = Clamp01(amount);
    if (auto* image = fill->GetComponent<engine::UiImage>()) {
        image->fillAmount = amount;
        return;
    }
    engine::Vec3 s = fill->localScale();
    s.x = amount;
    fill->SetLocalScale(s);
}

void LifeBarFill::TweenTo(engine::GameObject* fill, float amount, float duration) {
    if (!fill) return;
    // No kill of the bar's earlier tween (a search through every tween, too dear for a hit landing
    // on dozens of zombies at once): a newer tween starts from where the bar is, steps after the
    // older ones and ends last, so the bar still ends on the latest value. Which of the two kinds
    // of bar it is is looked up once here, not at every step of every bar of a splashed crowd.
    amount = Clamp01(amount);
    if (auto* image = fill->GetComponent<engine::UiImage>()) {
        engine::Ref<engine::UiImage> ref = image;
        engine::tween::To([ref] { return ref ? ref->fillAmount : 0.0f; },
                          [ref](float v) {
                              if (engine::UiImage* i = ref.Get()) i->fillAmount = Clamp01(v);
                          },
                          amount, duration)
            .SetTarget(fill);
        return;
    }
    engine::Ref<engine::GameObject> ref = fill;
    engine::tween::To([ref] { return ref ? ref->localScale().x : 0.0f; },
                      [ref](float v) {
                          if (engine::GameObject* o = ref.Get()) {
                              engine::Vec3 s = o->localScale();
                              s.x = Clamp01(v);
                              o->SetLocalScale(s);
                          }
                      },
                      amount, duration)
        .SetTarget(fill);
}

}  // namespace Vornik
