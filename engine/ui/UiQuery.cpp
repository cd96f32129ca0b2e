/*
 * Each query looks up one component on the object itself and copies one value out of it. Without
 * that component it returns false and leaves `out` untouched.
 */
#include "engine/ui/UiQuery.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace UiQuery {

bool ScreenRect(const GameObject& o, Rect& out) {
    const auto* rt = o.GetComponent<RectTransform>();
    if (!rt) return false;
    out = rt->ScreenRect();
    return true;
}

bool VisibleText(const GameObject& o, std::string& out) {
    const auto* t = o.GetComponent<Text>();
    if (!t) return false;
    out = t->VisibleText();
    return true;
}

bool Fill(const GameObject& o, float& out) {
    const auto* image = o.GetComponent<UiImage>();
    if (!image) return false;
    out = image->fillAmount;
    return true;
}

// The return value says only that a Button exists. Whether it takes presses is in `out`, so a
// caller needs to check both.
bool IsInteractable(const GameObject& o, bool& out) {
    const auto* b = o.GetComponent<Button>();
    if (!b) return false;
    out = b->IsActiveAndEnabled() && b->IsInteractable();
    return true;
}

}  // namespace UiQuery
}  // namespace engine
