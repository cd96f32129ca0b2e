/*
 * Carries what collection cards share: reading and saving an item's copies and level, drawing the
 * card, and playing its upgrade effects. The data store is the source of truth; copies are stored
 * under the item's name and the level under that name plus a suffix, and both are read again at
 * each use. The name comes from the subclass's Resolve, run on first demand through ItemName.
 * StartCard sets the first look, AddCopy and SpendCopies change the stored numbers, and
 * RefreshCard must follow them to redraw the count, bar and upgrade button.
 */
#include "game/collection/UICard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/ScreenFlight.h"
#include "game/flow/Tab.h"
#include "game/framework/DataManager.h"
#include "game/services/Tr.h"


namespace Vornik {

void UICard::Fields(engine::FieldVisitor& v) {
    v("iconItem", iconItem);
    v("ESelect", ESelect);
    v("tLevel", tLevel);
    v("tCount", tCount);
    v("fill", fill);
    v("fillBG", fillBG);
    v("bSelect", bSelect);
    v("bUpgrade", bUpgrade);
    v("coinMisc", coinMisc);
    v("fillUp", fillUp);
    v("fillBgUp", fillBgUp);
    v("fillNoUp", fillNoUp);
    v("fillBgNoUp", fillBgNoUp);
    v("lockFeedback", lockFeedback);
    v("tLevelUnlock", tLevelUnlock);
}

// For Resolve to call: it supplies the two values that ItemName and levelUnlock hand out.
void UICard::SetItem(std::string name, int unlock) {
    _itemName = std::move(name);
    _levelUnlock = unlock;
}

const std::string& UICard::ItemName() const {
    UICard* self = const_cast<UICard*>(this);
    if (!self->_resolved) {
        // Marked before the call, so a Resolve that asks for the name gets the current one instead
        // of calling itself again. It also means a failed Resolve is not retried.
        self->_resolved = true;
        self->Resolve();
    }
    return _itemName;
}

int UICard::levelUnlock() const {
    (void)ItemName();
    return _levelUnlock;
}

// The caller gets the built object and may keep it or destroy it. A null return has already been
// logged here.
engine::GameObject* UICard::BuildPrototype(const engine::TemplateRef& item) {
    if (item.IsEmpty()) {
        engine::Log::Error("card \"{}\" has no item template", gameObject()->name());
        return nullptr;
    }
    if (!_prototypes) {
        engine::GameObject* holder = world().CreateObject("prototypes");
        // The holder is switched off before anything is built under it, so prototypes do not
        // become active in the scene. It is a child of the card and is made once, on first need.
        holder->SetActive(false);
        holder->SetParent(gameObject());
        _prototypes = holder;
    }
    engine::GameObject* o = engine::Templates::Instantiate(world(), item, _prototypes.Get());
    if (!o) engine::Log::Error("card \"{}\": cannot build \"{}\"", gameObject()->name(), item.path);
    return o;
}

// Gives 0 when there is no data store or no item name, the same as for an item never won.
int UICard::Level() const {
    const DataManager* d = dataManager();
    return d && !ItemName().empty() ? d->GetIntInRange(_itemName + LEVEL_SUFFIX, 0, 0, INT32_MAX) : 0;
}

int UICard::Copies() const {
    const DataManager* d = dataManager();
    return d && !ItemName().empty() ? d->GetIntInRange(_itemName, 0, 0, INT32_MAX) : 0;
}

// The cost doubles with each level: 1 copy at level 0, 2 at level 1, 8 at level 3. Past the
// largest exponent it is INT32_MAX, and the shift is done in 64 bits before the cast.
int UICard::CopiesForNextLevel(int level) {
    if (level < 0) return 1;
    if (level > kMaxCostExponent) return INT32_MAX;
    return static_cast<int>(1LL << level);
}

// The unlock level itself is open: an item that unlocks at 5 is locked at 4 and free at 5. Without
// a data store nothing is locked.
bool UICard::IsLockedByLevel() const {
    const DataManager* d = dataManager();
    return d && d->GetLevel() < levelUnlock();
}

// There is no separate flag: the marker object being active is the selection, so a card without
// `ESelect` never reads as selected.
bool UICard::IsSelected() const {
    const engine::GameObject* e = ESelect.Get();
    return e && e->activeSelf();
}

// This can lift the padlock but does not put it back.
void UICard::CheckUnlock() {
    if (IsLockedByLevel()) return;
    ShowLock(false);
}

void UICard::ShowLock(bool locked) {
    if (engine::GameObject* l = lockFeedback.Get()) l->SetActive(locked);
    // Behind the padlock a card tells only the level that opens it: no name, level or copies.
    if (engine::GameObject* name = gameObject()->Find(kNameChild)) name->SetActive(!locked);
    if (engine::UiImage* f = fillBG.Get()) f->gameObject()->SetActive(!locked);
    // A level of 1 or more counts as owned even with 0 copies, which is how a card stands after
    // spending them all.
    if (engine::Text* t = tLevel.Get()) t->gameObject()->SetActive(!locked && (Copies() > 0 || Level() > 0));
}

void UICard::OnTextsChanged() {
    if (engine::Text* t = tLevelUnlock.Get())
        t->SetText(Tr(*this, "card.locked", {std::to_string(levelUnlock())}));
    if (engine::Text* t = tLevel.Get()) t->SetText(Tr(*this, "card.level", {std::to_string(Level())}));
}

MenuGame* UICard::Hud() const {
    Game* g = game();
    return g ? g->menuGame.Get() : nullptr;
}

// Replaces the whole colour with white at the given alpha, so any tint on the icon is lost.
// `iconChildren` extends this to the images beneath it.
void UICard::SetIconLook(float alpha, bool iconChildren) {
    engine::UiImage* icon = iconItem.Get();
    if (!icon) return;
    icon->color = engine::Rgba{1, 1, 1, alpha};
    if (iconChildren)
        for (engine::UiImage* i : icon->gameObject()->GetComponentsInChildren<engine::UiImage>(true))
            i->color = engine::Rgba{1, 1, 1, alpha};
}

void UICard::StartCard(bool iconChildren) {
    const bool locked = IsLockedByLevel();
    if (locked)
        if (engine::Text* t = tLevelUnlock.Get())
            t->SetText(Tr(*this, "card.locked", {std::to_string(levelUnlock())}));
    ShowLock(locked);
    // Never won: the card cannot be selected and its icon is faded until AddCopy reverses both.
    if (Copies() == 0 && Level() == 0) {
        if (engine::Button* b = bSelect.Get()) b->SetInteractable(false);
        SetIconLook(kNeverOwnedAlpha, iconChildren);
        if (engine::Text* t = tLevel.Get()) t->gameObject()->SetActive(false);
    }
}

void UICard::AddCopy(bool iconChildren) {
    DataManager* d = dataManager();
    if (!d || ItemName().empty()) return;
    // The first copy raises the item to level 1 and is still counted, so the card then reads 1/2.
    // WriteLevel is virtual, so a subclass can save the level its own way.
    if (Level() == 0) WriteLevel(1);
    // The sum stops at the largest int instead of wrapping to a negative count.
    d->SetInt(_itemName, engine::SaturatingAdd(Copies(), 1));
    if (engine::Button* b = bSelect.Get()) b->SetInteractable(true);
    SetIconLook(1, iconChildren);
    if (engine::Text* t = tLevel.Get()) t->gameObject()->SetActive(true);
}

void UICard::WriteLevel(int level) {
    if (DataManager* d = dataManager(); d && !ItemName().empty()) d->SetInt(_itemName + LEVEL_SUFFIX, level);
}

void UICard::RefreshCard(int tabIndex) {
    const int level = Level();
    const int copies = Copies();
    const int cost = CopiesForNextLevel(level);
    if (engine::Text* t = tLevel.Get()) t->SetText(Tr(*this, "card.level", {std::to_string(level)}));
    if (engine::Text* t = tCount.Get()) t->SetText(std::to_string(copies) + "/" + std::to_string(cost));
    // With 3 copies of the 4 needed the bar is 0.75 full; surplus copies leave it at 1.
    if (engine::UiImage* f = fill.Get()) f->fillAmount = std::min(1.0f, static_cast<float>(copies) / cost);
    // Level 0 is ruled out because that step belongs to the first copy won, not to the upgrade
    // button.
    const bool up = level >= 1 && cost <= copies;
    if (engine::Button* b = bUpgrade.Get()) b->gameObject()->SetActive(up);
    // The tab's badge is lit only when this card is out of sight. Nothing here turns it off again.
    if (up && !gameObject()->activeInHierarchy())
        if (MenuGame* hud = Hud(); hud && tabIndex < static_cast<int>(hud->tabs.size()))
            if (Tab* tab = hud->tabs[static_cast<size_t>(tabIndex)].Get())
                if (engine::GameObject* badge = tab->notifUp.Get()) badge->SetActive(true);
    const engine::TemplateRef& bar = up ? fillUp : fillNoUp;
    const engine::TemplateRef& back = up ? fillBgUp : fillBgNoUp;
    // An empty template leaves the sprite already on the image.
    if (engine::UiImage* f = fill.Get(); f && !bar.IsEmpty()) f->sprite = bar;
    if (engine::UiImage* f = fillBG.Get(); f && !back.IsEmpty()) f->sprite = back;
}

// The cost is worked out from the old level before anything is written. At level 3 with 10 copies,
// 8 are spent, 2 remain and the level becomes 4. The count is floored at 0, but whether the
// upgrade is affordable is for the caller to check.
int UICard::SpendCopies() {
    const int level = Level();
    const int cost = CopiesForNextLevel(level);
    if (DataManager* d = dataManager()) d->SetInt(_itemName, std::max(0, Copies() - cost));
    WriteLevel(level + 1);
    return level + 1;
}

void UICard::ShowSelected(bool iconChildren) {
    if (engine::GameObject* e = ESelect.Get()) e->SetActive(true);
    SetIconLook(1, iconChildren);
    gameObject()->SetLocalScale(engine::Vec3{kSelectedScale, kSelectedScale, kSelectedScale});
}

void UICard::ShowUnselected() {
    if (engine::GameObject* e = ESelect.Get()) e->SetActive(false);
    gameObject()->SetLocalScale(engine::Vec3{kUnselectedScale, kUnselectedScale, kUnselectedScale});
    // The level text is shown whatever the item's copies and level, unlike in ShowLock.
    if (engine::Text* t = tLevel.Get()) t->gameObject()->SetActive(true);
}

void UICard::PunchCard() {
    engine::tween::PunchScale(gameObject(), engine::Vec3{kCardPunch, kCardPunch, kCardPunch}, kPunchSeconds,
                              kCardPunchVibrato, kPunchElasticity);
}

void UICard::PunchInfo(engine::Text* info) {
    if (!info) return;
    engine::tween::PunchScale(info->gameObject(), engine::Vec3{kInfoPunch, kInfoPunch, kInfoPunch},
                              kPunchSeconds, kInfoPunchVibrato, kPunchElasticity);
}

// Purely a visual effect: coins fly from the card to the HUD's coin position and no balance
// changes. It does nothing when the HUD, the coin template or either rectangle is missing.
void UICard::FlyCoins() {
    MenuGame* hud = Hud();
    if (!hud || coinMisc.IsEmpty()) return;
    engine::GameObject* target = hud->coinsPos.Get();
    engine::RectTransform* goal = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    engine::RectTransform* self = gameObject()->GetComponent<engine::RectTransform>();
    if (!goal || !self) return;
    const engine::Vec2 from = self->ScreenPosition();
    engine::Random& random = world().random();
    for (int i = 0; i < kUpgradeCoins; ++i) {
        engine::GameObject* coin = engine::Templates::Instantiate(world(), coinMisc, hud->gameObject());
        if (!coin) return;
        const float s = random.Range(kCoinScaleMin, kCoinScaleMax);
        coin->SetLocalScale(engine::Vec3{s, s, s});
        engine::RectTransform* rect = coin->GetComponent<engine::RectTransform>();
        // A coin without a rectangle cannot be flown, and the flight is what would remove it, so
        // it is destroyed here.
        if (!rect) {
            world().Destroy(coin);
            continue;
        }
        FlyToAndVanish(*coin, *rect, *goal, from, random.Range(kCoinFlightMin, kCoinFlightMax),
                       engine::Ease::Linear);
    }
}

}  // namespace Vornik
