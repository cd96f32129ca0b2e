#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class UiImage;
}  // namespace engine

namespace Vornik {

// One tab of the HUD's tab bar. A tab shows one panel (named after it in content: MenuStats,
// MenuWeapon, menuShop...), may stay locked until a saved flag is set, and may show a "new" badge
// that opening it clears. Tapping an unlocked tab closes every other unlocked tab and opens it; a
// locked tab ignores taps. Nothing locks a tab again once its flag is true.
class Tab : public VnBehaviour {
public:
    static constexpr engine::Rgba kUnlockedColor{1, 1, 1, 1};
    static constexpr engine::Rgba kLockedTabColor{0.8f, 0.8f, 0.8f, 1};
    static constexpr engine::Rgba kLockedIconColor{0, 0, 0, 0.5f};

    engine::Ref<engine::Button> bTab;
    engine::Ref<engine::UiImage> iTab;
    // Background sprites (shape files) for the open and the closed look.
    engine::TemplateRef openTab;
    engine::TemplateRef closeTab;
    engine::Ref<engine::UiImage> icon;
    // Saved bool flag that unlocks the tab; empty: never locked, and its scene colours are kept.
    std::string unlockedString;
    bool openByDefault = false;
    engine::Ref<engine::GameObject> notif;
    engine::Ref<engine::GameObject> notifUp;
    engine::Ref<engine::GameObject> lockObject;

    bool locked() const { return _locked; }
    bool isOpen() const { return _open; }
    engine::GameObject* panel() const { return _panel.Get(); }

    // Shows the open sprite and the panel.
    virtual void OpenTab();
    // Shows the closed sprite and hides the panel.
    virtual void CloseTab();
    // Reads the unlock flag: an unlocked tab loses its lock overlay (and opens if it opens by
    // default); a locked one is greyed.
    void CheckLock();

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

protected:
    // The authored name of the panel field; null for a tab without a panel.
    virtual const char* PanelField() const { return nullptr; }
    void HideNotifUp();
    // The tab's badge is lit between runs while the saved level is above `level`.
    void ShowNotifUpAboveLevel(int level);

private:
    void OnTap();

    engine::Ref<engine::GameObject> _panel;
    bool _locked = false;
    bool _open = false;
};

}  // namespace Vornik
