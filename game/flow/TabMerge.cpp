#include "game/flow/TabMerge.h"

namespace Vornik {

void TabMerge::Wake() {
    Tab::Wake();
    ShowNotifUpAboveLevel(kBadgeAboveLevel);
}

void TabMerge::OpenTab() {
    Tab::OpenTab();
    HideNotifUp();
}

}  // namespace Vornik
