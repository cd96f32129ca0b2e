#pragma once
#include "engine/math/Vec.h"

#include <string>

namespace engine {

class GameObject;

// Read-outs of UI objects for tests, the driver's inspect and tools.
namespace UiQuery {

// The object's rect on screen in pixels; false when it is no UI element (no RectTransform).
bool ScreenRect(const GameObject& o, Rect& out);
// The text of the Text on the object, tags removed; false when it has none.
bool VisibleText(const GameObject& o, std::string& out);
// The fill amount of the Image on the object; false when it has none.
bool Fill(const GameObject& o, float& out);
// Whether a Button on the object takes presses now: active, enabled, interactable and not
// switched off by a CanvasGroup above; false when it has no Button.
bool IsInteractable(const GameObject& o, bool& out);

}  // namespace UiQuery
}  // namespace engine
