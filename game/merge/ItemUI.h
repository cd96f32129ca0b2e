#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"
#include "game/merge/Item.h"

namespace engine {
class GameObject;
class Text;
class UiImage;
}  // namespace engine

namespace Vornik {

// The look of one item: its icon with an outline behind it, and one overlay per hidden status.
class ItemUI : public VnBehaviour {
public:
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::GameObject> bubble;
    engine::Ref<engine::GameObject> locked;
    engine::Rgba lockedColor{0.35f, 0.38f, 0.48f, 1};
    engine::Ref<engine::UiImage> iIcon;
    engine::Ref<engine::UiImage> iOutline;
    engine::Ref<engine::Text> tTimer;

    void SetIcon(const engine::TemplateRef& icon);
    void Set(Item::Status status);

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
