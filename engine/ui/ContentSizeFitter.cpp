/*
 * Sets an element's size, on the axes that ask for it, to what its content prefers. An enabled
 * layout group on the same object is asked first; without one, the element itself is measured.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr const char* kFitModeNames[] = {"Unconstrained", "PreferredSize"};

}  // namespace

void ContentSizeFitter::Rebuild() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const Vec2 size = self->Size();
    Vec2 preferred = size;
    if (auto* group = gameObject()->GetComponent<LayoutGroup>(); group && group->enabled()) {
        preferred = group->PreferredSize();
    } else {
        preferred = {LayoutGroup::ChildPreferred(*self, 0, size.x), LayoutGroup::ChildPreferred(*self, 1, size.y)};
    }
    // Both preferences were taken before either axis is written, so a new width cannot affect the
    // height in this same pass.
    if (horizontalFit == FitMode::PreferredSize) self->SetSizeWithCurrentAnchors(0, preferred.x);
    if (verticalFit == FitMode::PreferredSize) self->SetSizeWithCurrentAnchors(1, preferred.y);
}

void ContentSizeFitter::Fields(FieldVisitor& v) {
    v.NamedEnum("horizontalFit", horizontalFit, kFitModeNames);
    v.NamedEnum("verticalFit", verticalFit, kFitModeNames);
}

uint64_t ContentSizeFitter::FieldSignature() const {
    // Each pair of modes gets its own number from 0 to 3: a preferred width with an unconstrained
    // height gives 1 * 2 + 0 = 2.
    return Mix(0xcbf29ce484222325ull, static_cast<uint64_t>(horizontalFit) * 2 + static_cast<uint64_t>(verticalFit));
}

}  // namespace engine
