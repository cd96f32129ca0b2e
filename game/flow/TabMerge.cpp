/*
 * Adds badge handling and an early board build to the base tab.
 */
#include "game/flow/TabMerge.h"

#include "engine/core/GameObject.h"
#include "game/merge/MergeGrid.h"

namespace Vornik {

void TabMerge::Wake() {
    Tab::Wake();
    ShowNotifUpAboveLevel(kBadgeAboveLevel);
}

void TabMerge::Start() {
    // Must come first: it settles locked() and isOpen(), tested below.
    Tab::Start();
    engine::GameObject* p = panel();
    if (locked() || isOpen() || !p) return;
    p->SetActive(true);
    if (MergeGrid* grid = p->GetComponentInChildren<MergeGrid>()) grid->Build();
    // Restores the closed state.
    p->SetActive(false);
}

void TabMerge::OpenTab() {
    Tab::OpenTab();
    HideNotifUp();
}

}  // namespace Vornik
