#pragma once
#include "game/framework/VnBehaviour.h"

#include <functional>

namespace Vornik {

// A panel shown and hidden by activating its object: each menu works in its enable and disable
// hooks, which run inside Display()/Hide(), so the state machine may show a menu in the middle of
// a transition and see its effects at once.
class AMenu : public VnBehaviour {
public:
    virtual void Display();
    virtual void Hide();
    // The back key on this menu: what its own close or go-on button does. By default it hides.
    virtual void Back();

    // "Display" and "Hide", for buttons authored in content.
    void Methods(engine::MethodVisitor& v) override;

protected:
    // The menus' buttons act after an interstitial advert: `action` runs when the advert closes, or
    // at once when the services show none (pacing, no advert ready, no services in the scene).
    void AfterInterstitial(std::function<void()> action);
    // The end-of-level menus offer the shop pop-up as they close: once per application run, and
    // once more from the 50th ended run on, when the shop tab is unlocked and more than
    // `moreGamesThan` runs have ended (`levelAllows` adds a menu's own level condition).
    void OfferShopPopUp(int moreGamesThan, bool levelAllows);
};

}  // namespace Vornik
