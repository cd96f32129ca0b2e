/*
 * Runs one tab: its lock, its open or closed look, its panel and its badge. Start settles the lock
 * and the first look before it listens for taps. A tap then goes through the HUD when there is
 * one, so that the other tabs can be closed, and otherwise opens this tab directly.
 */
#include "game/flow/Tab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"

namespace Vornik {

void Tab::Fields(engine::FieldVisitor& v) {
    v("bTab", bTab);
    v("iTab", iTab);
    v("openTab", openTab);
    v("closeTab", closeTab);
    v("icon", icon);
    v("unlockedString", unlockedString);
    v("openByDefault", openByDefault);
    v("notif", notif);
    v("notifUp", notifUp);
    v("lockObject", lockObject);
    // The panel is visited under a name chosen by the derived class; with a null name `_panel`
    // stays empty and opening or closing only swaps the sprite.
    if (const char* name = PanelField()) v(name, _panel);
}

void Tab::OpenTab() {
    _open = true;
    if (engine::UiImage* image = iTab.Get()) image->sprite = openTab;
    if (engine::GameObject* p = _panel.Get()) p->SetActive(true);
}

void Tab::CloseTab() {
    _open = false;
    if (engine::UiImage* image = iTab.Get()) image->sprite = closeTab;
    if (engine::GameObject* p = _panel.Get()) p->SetActive(false);
}

void Tab::CheckLock() {
    // Leaves `_locked` at its initial false.
    if (unlockedString.empty()) return;
    DataManager* d = dataManager();
    if (d && d->GetBool(unlockedString)) {
        _locked = false;
        if (engine::GameObject* l = lockObject.Get()) l->SetActive(false);
        if (engine::UiImage* image = iTab.Get()) image->color = kUnlockedColor;
        if (engine::UiImage* image = icon.Get()) image->color = kUnlockedColor;
        // Runs on each call that finds the flag set, not just on the first unlock.
        if (openByDefault) OpenTab();
    } else {
        _locked = true;
        if (engine::UiImage* image = iTab.Get()) image->color = kLockedTabColor;
        if (engine::UiImage* image = icon.Get()) image->color = kLockedIconColor;
    }
}

void Tab::Start() {
    CheckLock();
    if (openByDefault)
        OpenTab();
    else
        CloseTab();
    if (engine::Button* b = bTab.Get()) b->onClick.AddListener(this, [this] { OnTap(); });
}

void Tab::OnTap() {
    if (_locked) return;
    Game* g = game();
    if (MenuGame* hud = g ? g->menuGame.Get() : nullptr)
        hud->ActivateTab(this);
    else
        OpenTab();
    HideNotifUp();
}

void Tab::HideNotifUp() {
    if (engine::GameObject* n = notifUp.Get()) n->SetActive(false);
}

void Tab::ShowNotifUpAboveLevel(int level) {
    DataManager* d = dataManager();
    // Strictly above: with 50, level 50 changes nothing and 51 lights the badge. This never turns
    // it off.
    if (engine::GameObject* n = notifUp.Get(); n && d && d->GetLevel() > level) n->SetActive(true);
}

}  // namespace Vornik
