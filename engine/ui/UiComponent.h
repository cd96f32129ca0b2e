#pragma once
#include "engine/core/Component.h"

namespace engine {

// Base of the components the UI walk looks at on every object it draws or hits. Telling them
// apart by a kind read through one cast keeps the walk at a single dynamic_cast per component.
class UiComponent : public Component {
public:
    enum class Kind { RectTransform, Graphic, CanvasGroup, Canvas };
    Kind uiKind() const { return _kind; }

protected:
    explicit UiComponent(Kind kind) : _kind(kind) {}

private:
    Kind _kind;
};

}  // namespace engine
