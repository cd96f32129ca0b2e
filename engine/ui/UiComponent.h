#pragma once
#include "engine/core/Component.h"

namespace engine {

// Base of the components the UI walk looks at on every object it draws or hits. A flag on the
// component and a kind tell them apart without any dynamic_cast in the walk.
class UiComponent : public Component {
public:
    enum class Kind { RectTransform, Graphic, CanvasGroup, Canvas };
    Kind uiKind() const { return _kind; }

protected:
    explicit UiComponent(Kind kind) : _kind(kind) { MarkAsUiComponent(); }

private:
    Kind _kind;
};

}  // namespace engine
