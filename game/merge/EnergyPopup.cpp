/*
 * Offers two ways to refill the energy pool, gems or a rewarded advert. Wake wires the buttons,
 * Update keeps the advert button in step with the adverts service, and both ways go through
 * GiveEnergy, which caps the pool. Closing only deactivates the object, so the popup can be shown
 * again.
 */
#include "game/merge/EnergyPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/framework/DataManager.h"
#include "game/merge/Energy.h"
#include "game/progression/Player.h"
#include "game/services/AdsManager.h"
#include "game/services/VnManager.h"

#include <algorithm>

namespace Vornik {

void EnergyPopup::Fields(engine::FieldVisitor& v) {
    v("bClose1", bClose1);
    v("bClose2", bClose2);
    v("bBuy", bBuy);
    v("bWatch", bWatch);
}

void EnergyPopup::Wake() {
    VnBehaviour::Wake();
    auto hide = [this] { gameObject()->SetActive(false); };
    if (engine::Button* b = bClose1.Get()) b->onClick.AddListener(this, hide);
    if (engine::Button* b = bClose2.Get()) b->onClick.AddListener(this, hide);
    if (engine::Button* b = bBuy.Get()) b->onClick.AddListener(this, [this] { Buy(); });
    if (engine::Button* b = bWatch.Get()) b->onClick.AddListener(this, [this] { Watch(); });
}

void EnergyPopup::Update() {
    Toolbelt::VnManager* services = vnManager();
    Toolbelt::AdsManager* ads = services ? services->adsManager() : nullptr;
    if (engine::Button* b = bWatch.Get()) b->SetInteractable(ads && ads->IsRewardBasedVideo());
}

void EnergyPopup::Buy() {
    Player* p = player();
    const Energy* e = Energy::Instance();
    // A full pool is not worth paying for.
    if (p && e && e->amount() < Energy::MAX_ENERGY) {
        // The gems and the energy in one commit (the pool is otherwise written on the save signal).
        DataManager::Transaction t(dataManager());
        if (p->BuyWithGems(*this, GEM_COST)) {
            GiveEnergy(Energy::MAX_ENERGY);
            if (Energy* pool = Energy::Instance()) pool->OnSave();
        }
    }
    // Closes whether or not the purchase went through.
    gameObject()->SetActive(false);
}

void EnergyPopup::Watch() {
    Toolbelt::VnManager* services = vnManager();
    Toolbelt::AdsManager* ads = services ? services->adsManager() : nullptr;
    if (!ads) return;
    // The advert ends later, when the popup may be gone, so the callback holds a Ref and checks it
    // instead of capturing this. An unearned reward gives nothing and leaves the popup open.
    engine::Ref<EnergyPopup> self = this;
    ads->ShowRewarded([self](bool earned) {
        EnergyPopup* popup = self.Get();
        if (!popup || !earned) return;
        popup->GiveEnergy(ENERGY_WATCH);
        popup->gameObject()->SetActive(false);
    });
}

// Adds in 64 bits so that a large amount cannot overflow before the cap: 90 points plus 25 give
// 100, not 115.
void EnergyPopup::GiveEnergy(int32_t amount) {
    if (Energy* e = Energy::Instance())
        e->setAmount(static_cast<int32_t>(
            std::min<int64_t>(static_cast<int64_t>(e->amount()) + amount, Energy::MAX_ENERGY)));
}

bool EnergyPopup::Close() {
    if (!gameObject()->activeInHierarchy()) return false;
    gameObject()->SetActive(false);
    return true;
}

}  // namespace Vornik
