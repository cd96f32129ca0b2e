#include "game/combat/LifeBarFill.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Vornik {

namespace {
float Clamp01(float v) {
    return std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
}
// Life bars that ease together; see TweenTo.
struct BarGroup {
    struct Bar {
        engine::Ref<engine::GameObject> fill;
        engine::Ref<engine::UiImage> image;  // null: the bar is the object's x scale
        float end;
        float start = 0;
        bool begun = false;
    };
    std::vector<Bar> bars;
    engine::World* world = nullptr;
    float duration = 0;
    bool open = true;  // until its tween begins: bars eased from now on join it

    // `eased` runs from 0 to 1 along the ease, so each bar gets what its own tween would write.
    void Apply(float eased) {
        for (Bar& b : bars) {
            engine::GameObject* o = b.fill.Get();
            // A bar on its way out is left alone, as a tween with it for a target would be.
            if (!o || o->IsDestroying()) continue;
            engine::UiImage* image = b.image.Get();
            if (!b.begun) {
                b.begun = true;
                b.start = image ? image->fillAmount : o->localScale().x;
            }
            const float v = Clamp01(engine::TweenValue<float>::Mix(b.start, b.end, eased));
            if (image) {
                image->fillAmount = v;
            } else if (!b.image.Id().IsNull()) {
                continue;  // its image is gone: the bar is nothing to draw any more
            } else {
                engine::Vec3 s = o->localScale();
                s.x = v;
                o->SetLocalScale(s);
            }
        }
    }
};

// The group still taking bars; it lives as long as its tween.
std::weak_ptr<BarGroup>& OpenBarGroup() {
    static std::weak_ptr<BarGroup> open;
    return open;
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
    // Bars eased between two steps of the tweens begin at the same step and run the same course, so
    // they share one tween: a blow splashing a crowd starts one, not one per zombie. Each bar still
    // reads its start when the tween begins, in the order the bars were given (a bar eased twice
    // before a step starts its second ease where the first one put it), so every value written is
    // the one a tween of its own would write. No kill of the bar's earlier ease (a search through
    // every tween): a newer one steps after the older ones and ends last, so the bar still ends on
    // the latest value. Which of the two kinds of bar it is is looked up once here.
    engine::World* world = engine::World::Current();
    std::shared_ptr<BarGroup> group = OpenBarGroup().lock();
    if (!group || !group->open || group->world != world || group->duration != duration) {
        group = std::make_shared<BarGroup>();
        group->world = world;
        group->duration = duration;
        OpenBarGroup() = group;
        engine::tween::To([] { return 0.0f; }, [group](float eased) { group->Apply(eased); }, 1, duration)
            .OnStart([group] { group->open = false; })
            .OnKill([group] { group->open = false; });
    }
    group->bars.push_back({fill, fill->GetComponent<engine::UiImage>(), Clamp01(amount)});
}

}  // namespace Vornik
