/*
 * Fills the selected-item panel and carries out the choices made on it. Init binds a piece with
 * its price and refill callback and hides the refill buttons, so ShowRefillButtons has to come
 * after it; Display and Hide switch the panel itself. Sell and Trash only store their work in
 * `_onYes` and open the popup: OnYes runs it, while OnNo, Hide and CloseDialog drop it. Where gems
 * change hands, the board is saved inside the same transaction.
 */
#include "game/merge/ItemObserver.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/merge/Item.h"
#include "game/merge/MergeController.h"
#include "game/merge/MergeGrid.h"
#include "game/progression/Player.h"
#include "game/services/AdsManager.h"
#include "game/services/Tr.h"
#include "game/services/VnManager.h"

namespace Vornik {

void ItemObserver::Fields(engine::FieldVisitor& v) {
    v("tName", tName);
    v("tInfo", tInfo);
    v("popupValidate", popupValidate);
    v("bYes", bYes);
    v("bNo", bNo);
    v("tSell", tSell);
    v("bSell", bSell);
    v("bTrash", bTrash);
    v("bRefill_Rewarded", bRefill_Rewarded);
    v("priceGemsRefill", priceGemsRefill);
    v("bRefill_Gems", bRefill_Gems);
    v("tRefill_Gems", tRefill_Gems);
    v("content", content);
    v("emptyHint", emptyHint);
}

// Hooks up whichever buttons are assigned and starts with the hint showing, since nothing is
// selected yet.
void ItemObserver::Wake() {
    VnBehaviour::Wake();
    if (engine::Button* b = bSell.Get()) b->onClick.AddListener(this, [this] { Sell(); });
    if (engine::Button* b = bTrash.Get()) b->onClick.AddListener(this, [this] { Trash(); });
    if (engine::Button* b = bYes.Get()) b->onClick.AddListener(this, [this] { OnYes(); });
    if (engine::Button* b = bNo.Get()) b->onClick.AddListener(this, [this] { OnNo(); });
    if (engine::Button* b = bRefill_Rewarded.Get())
        b->onClick.AddListener(this, [this] {
            Toolbelt::VnManager* services = vnManager();
            Toolbelt::AdsManager* ads = services ? services->adsManager() : nullptr;
            if (!ads) return;
            engine::Ref<ItemObserver> self = this;
            // Remembers the piece at the moment of the tap, because `_item` may be another one
            // when the advert ends.
            engine::Ref<Item> forItem = _item;
            ads->ShowRewarded([self, forItem](bool earned) {
                ItemObserver* o = self.Get();
                // The refill belongs to the generator it was asked for, even if the selection moved on.
                if (!o || !earned || !forItem) return;
                if (o->_item.Get() == forItem.Get()) {
                    if (o->_onRefill) o->_onRefill();
                    o->SetShown(o->bRefill_Rewarded.Get(), false);
                }
            });
        });
    if (engine::Button* b = bRefill_Gems.Get())
        b->onClick.AddListener(this, [this] {
            Player* p = player();
            if (!p || !_item) return;
            // The gems and the refilled generator in one commit (the board is otherwise written
            // only on the save signal).
            DataManager::Transaction t(dataManager());
            // A refused purchase ends here: no refill, no save, and the button stays for another
            // try.
            if (!p->BuyWithGems(*this, priceGemsRefill)) return;
            SetShown(bRefill_Gems.Get(), false);
            if (_onRefill) _onRefill();
            // Must follow the refill, or the board would be written with the old charges.
            SaveBoard();
        });
    SetContentShown(false);
}

// Asked again every frame, as an advert can become available while the panel is open. Without the
// advert service the button stays disabled.
void ItemObserver::Update() {
    Toolbelt::VnManager* services = vnManager();
    Toolbelt::AdsManager* ads = services ? services->adsManager() : nullptr;
    if (engine::Button* b = bRefill_Rewarded.Get()) b->SetInteractable(ads && ads->IsRewardBasedVideo());
}

void ItemObserver::SetShown(engine::Button* b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}

// The panel content and the hint are opposites: showing one hides the other.
void ItemObserver::SetContentShown(bool shown) {
    if (engine::GameObject* c = content.Get()) c->SetActive(shown);
    if (engine::GameObject* h = emptyHint.Get()) h->SetActive(!shown);
}

// Fills the panel without showing it. A null item or an unknown kind gives a price of 0 and empty
// texts. The caller decides on `sell` and `trash`; the price is not checked against them here.
void ItemObserver::Init(Item* item, bool sell, bool trash, std::function<void()> onRefill) {
    _item = item;
    _onRefill = std::move(onRefill);
    const ResourcesManager* r = resourcesManager();
    const ItemSettings* kind = item && r ? r->GetItemSettings(item->guid) : nullptr;
    _price = kind ? kind->price : 0;
    WriteTexts();
    if (engine::Text* t = tSell.Get()) t->SetText(std::to_string(_price));
    SetShown(bSell.Get(), sell);
    SetShown(bTrash.Get(), trash);
    SetShown(bRefill_Rewarded.Get(), false);
    if (engine::Text* t = tRefill_Gems.Get()) t->SetText(std::to_string(priceGemsRefill));
    SetShown(bRefill_Gems.Get(), false);
}

void ItemObserver::ShowRefillButtons() {
    SetShown(bRefill_Rewarded.Get(), true);
    SetShown(bRefill_Gems.Get(), true);
}

void ItemObserver::Display() {
    SetContentShown(true);
}

// An unanswered sale or throw is dropped along with the popup. `_item` and `_onRefill` stay, so an
// advert that ends after this can still refill the piece.
void ItemObserver::Hide() {
    SetContentShown(false);
    if (engine::GameObject* p = popupValidate.Get()) p->SetActive(false);
    _onYes = nullptr;
}

void ItemObserver::Sell() {
    engine::Ref<Item> target = _item;
    const int32_t price = _price;
    // The piece and its price are copied now, so a later Init for another piece cannot change what
    // this yes sells.
    _onYes = [this, target, price] {
        Item* i = target.Get();
        // Paid only for a piece that is really still on the board, and only once.
        if (!i || i->gameObject()->IsDestroying()) return;
        // The gems and the board without the piece in one commit: a crash must not hand the piece
        // back to be sold again.
        DataManager::Transaction t(dataManager());
        if (Player* p = player()) p->AddGems(price);
        Remove(i);
        // Runs before `t` goes out of scope, so the payment and the board without the piece belong
        // to one commit.
        SaveBoard();
    };
    if (engine::GameObject* p = popupValidate.Get()) p->SetActive(true);
}

void ItemObserver::Trash() {
    engine::Ref<Item> target = _item;
    // No gems are paid, so there is no transaction and no immediate save as in Sell.
    _onYes = [this, target] {
        Item* i = target.Get();
        if (!i || i->gameObject()->IsDestroying()) return;
        Remove(i);
    };
    if (engine::GameObject* p = popupValidate.Get()) p->SetActive(true);
}

void ItemObserver::Remove(Item* item) {
    MergeController* c = MergeController::Instance();
    // The selection is cleared while the piece still exists, so nothing is left selecting a
    // destroyed item.
    if (c) c->Unselect(false);
    if (MergeGrid* grid = c ? c->mergeGrid.Get() : nullptr)
        grid->DestroyItem(item);
    else
        item->gameObject()->world().Destroy(item->gameObject());
}

void ItemObserver::SaveBoard() {
    MergeController* c = MergeController::Instance();
    if (MergeGrid* grid = c ? c->mergeGrid.Get() : nullptr) grid->OnSave();
}

void ItemObserver::OnYes() {
    if (engine::GameObject* p = popupValidate.Get()) p->SetActive(false);
    // Taken out of the member before it runs: the work unselects the piece, and if that leads to
    // Hide, `_onYes` is cleared, which would destroy the function in the middle of its own call. A
    // second yes finds nothing to run.
    std::function<void()> action = std::move(_onYes);
    _onYes = nullptr;
    if (action) action();
}

void ItemObserver::OnNo() {
    if (engine::GameObject* p = popupValidate.Get()) p->SetActive(false);
    _onYes = nullptr;
}

bool ItemObserver::CloseDialog() {
    const engine::GameObject* p = popupValidate.Get();
    // A popup that is active itself but sits under a hidden parent does not count as open, so the
    // back key is left for others.
    if (!p || !p->activeInHierarchy()) return false;
    OnNo();
    return true;
}

// Looks the kind up afresh and writes empty strings when there is none, so the previous piece's
// name cannot linger.
void ItemObserver::WriteTexts() {
    const ResourcesManager* r = resourcesManager();
    const Item* item = _item.Get();
    const ItemSettings* kind = item && r ? r->GetItemSettings(item->guid) : nullptr;
    if (engine::Text* t = tName.Get()) t->SetText(kind ? TrRef(*this, kind->displayName) : std::string());
    if (engine::Text* t = tInfo.Get()) t->SetText(kind ? TrRef(*this, kind->description) : std::string());
}

void ItemObserver::OnTextsChanged() {
    // The labels hold text already translated, so they have to be written again.
    WriteTexts();
}

}  // namespace Vornik
