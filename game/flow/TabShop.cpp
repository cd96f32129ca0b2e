#include "game/flow/TabShop.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Vornik {

void TabShop::Wake() {
    Tab::Wake();
    // The shop's rows size themselves by layout; settle them now so the first opening does not jump.
    if (engine::GameObject* p = panel())
        if (auto* rect = p->GetComponent<engine::RectTransform>())
            engine::LayoutRebuilder::ForceRebuild(rect);
    ShowNotifUpAboveLevel(kBadgeAboveLevel);
}

void TabShop::OpenTab() {
    Tab::OpenTab();
    HideNotifUp();
}

}  // namespace Vornik
