/*
 * Runs the shop card of one skin: it shows the price or the owned state, and a press buys or
 * equips the skin. The data manager holds which skins are unlocked and which one is saved as worn,
 * and UpdateUI reads both afresh each time. The card also listens to the hero's equip event, so a
 * skin put on through another card refreshes this one. A purchase runs from OnClick through
 * GiveReward to EquipSkin.
 */
#include "game/collection/BBuySkin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/collection/SkinInfos.h"
#include "game/collection/SkinPreview.h"
#include "game/combat/Character.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/progression/Modifier.h"
#include "game/progression/Player.h"
#include "game/progression/StatType.h"
#include "game/services/Tr.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <iterator>

namespace Vornik {

namespace {
// Percent modifiers are stored as fractions: 0.25 is shown as 25.
constexpr float kPercentPerUnit = 100.0f;
}  // namespace
namespace {

// Null without a player or without a character, so callers test the result.
Character* Hero(const Player* p) {
    return p ? p->character.Get() : nullptr;
}

}  // namespace

void BBuySkin::Fields(engine::FieldVisitor& v) {
    v("defaultCharacter", defaultCharacter);
    v("unlockBuyDefault", unlockBuyDefault);
    v("bBuy", bBuy);
    v("tTitle", tTitle);
    v("tPrice", tPrice);
    v("tBonus", tBonus);
    v("skinNameID", skinNameID);
    v("skinNameVisual", skinNameVisual);
    v("OwnedIcon", OwnedIcon);
    v("price", price);
    v("priceIcon", priceIcon);
    v("btSelected", btSelected);
    v("btOwned", btOwned);
}

SkinPreview* BBuySkin::skinPreview() const {
    return _skinPreview.Get();
}

void BBuySkin::Wake() {
    VnBehaviour::Wake();
    DataManager* d = dataManager();
    // Comes before the default equip, so a card with both flags set owns its skin by the time the
    // hero wears it.
    if (unlockBuyDefault && d) d->UnlockSkin(skinNameID);
    // Only a hero with no skin yet is dressed by default: a saved choice wins.
    if (defaultCharacter && d && d->GetSkinNameSaved().empty()) EquipSkin();
    _skinPreview = gameObject()->GetComponentInChildren<SkinPreview>(true);
    // Added after the default equip above, so that equip does not reach this card's listener;
    // InitButton draws the first state in Start. The handle is kept for OnDestroy to remove.
    if (Character* hero = Hero(player()))
        _equipListener = hero->OnEquipSkin.AddListener(this, [this] { UpdateUI(); });
}

void BBuySkin::OnDestroy() {
    if (Character* hero = Hero(player())) hero->OnEquipSkin.RemoveListener(_equipListener);
    VnBehaviour::OnDestroy();
}

void BBuySkin::Start() {
    if (engine::Button* b = bBuy.Get()) b->onClick.AddListener(this, [this] { OnClick(); });
    InitButton();
}

void BBuySkin::InitButton() {
    // Done before the skin's infos are looked up, so price and button are right even when none are
    // found and the rest is skipped.
    UpdateUI();
    ResourcesManager* r = resourcesManager();
    SkinInfos* infos = r ? r->GetSkinInfos(skinNameID) : nullptr;
    if (!infos) return;
    // Kept so that OnTextsChanged can translate the title again without the infos.
    skinNameVisual = infos->visualName;
    if (engine::Text* t = tTitle.Get()) t->SetText(TrRef(*this, infos->visualName));
    WriteBonus(*infos);
    if (SkinPreview* preview = _skinPreview.Get())
        if (Character* look = infos->gameObject()->GetComponent<Character>())
            preview->EquipSkin_Visual(*look);
}

std::string BBuySkin::ModifierText(const engine::Component& from, const Modifier& m) {
    const bool percent =
        m.modifierType == ModifierType::Multiply || m.modifierType == ModifierType::AddPercent;
    // Adding 0 turns a negative zero into a plain one: -0.004 as a percentage is -0.4, which
    // rounds to -0 and would print as "-0". A flat 12.6 shows as 13.
    const float shown = std::round(percent ? m.value * kPercentPerUnit : m.value) + 0.0f;
    // The stat's words are "modifier." + its type's name in snake case: modifier.life_multiplier.
    std::string key = "modifier.";
    const auto type = static_cast<size_t>(m.statTypeModified);
    // A value outside the name table, including a negative one that the cast made huge, falls back
    // to "NONE" and so to the key modifier.none.
    const char* name = type < std::size(kStatTypeNames) ? kStatTypeNames[type] : "NONE";
    for (const char* c = name; *c; ++c) {
        // The first letter gets no underscore. Every later capital gets its own, so a name such as
        // HPMax would become h_p_max.
        if (std::isupper(static_cast<unsigned char>(*c)) && c != name) key += '_';
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return Tr(from, percent ? "modifier.percent" : "modifier.flat",
              {fmt::format("{:.0f}", shown), Tr(from, key)});
}

void BBuySkin::WriteBonus(const SkinInfos& infos) {
    engine::Text* t = tBonus.Get();
    if (!t) return;
    // The shop says what a skin is worth, not only how it looks.
    std::string bonus;
    // A skin without modifiers leaves the string empty, which clears any earlier bonus text.
    for (const Modifier& m : infos.listModifiers)
        bonus += (bonus.empty() ? "" : ", ") + ModifierText(*this, m);
    t->SetText(bonus);
}

// Draws one of three states: for sale, owned or equipped. A missing data manager counts as not
// owned, which is why `d` is used without a test after the early return.
void BBuySkin::UpdateUI() {
    const DataManager* d = dataManager();
    const bool owned = d && d->IsSkinUnlocked(skinNameID);
    if (engine::GameObject* icon = OwnedIcon.Get()) icon->SetActive(owned);
    // A price of 0 or less reads as free, so the icon is hidden along with the number.
    if (engine::GameObject* icon = priceIcon.Get()) icon->SetActive(!owned && price > 0);
    engine::Button* b = bBuy.Get();
    engine::UiImage* look = b ? b->gameObject()->GetComponent<engine::UiImage>() : nullptr;
    engine::Text* t = tPrice.Get();
    if (!owned) {
        if (t) t->SetText(price > 0 ? std::to_string(price) : Tr(*this, "common.free"));
        // The player's gems are not looked at here; the button stays pressable and OnClick finds
        // out whether the purchase goes through.
        if (b) b->SetInteractable(true);
        return;
    }
    const bool equipped = d->GetSkinNameSaved() == skinNameID;
    if (t) t->SetText(Tr(*this, equipped ? "skin.equipped" : "skin.tap_to_equip"));
    if (look) look->color = equipped ? btSelected : btOwned;
    // The worn skin cannot be pressed again. Equipping another one brings this card back through
    // the equip listener.
    if (b) b->SetInteractable(!equipped);
}

void BBuySkin::OnClick() {
    const DataManager* d = dataManager();
    // An owned skin is equipped without reaching the payment below.
    if (d && d->IsSkinUnlocked(skinNameID)) {
        EquipSkin();
        return;
    }
    // Nothing is charged for a skin that cannot be worn.
    const ResourcesManager* r = resourcesManager();
    if (!r || r->GetSkinTemplate(skinNameID).IsEmpty()) {
        engine::Log::Error("Cant find any skin with skinNameID : {}", skinNameID);
        return;
    }
    // The gems and the skin in one commit.
    DataManager::Transaction t(dataManager());
    // The transaction object lives until the function returns, so it spans both the payment and
    // GiveReward. A free skin skips the payment and its sound.
    if (price > 0) {
        Player* p = player();
        // A failed payment leaves before anything is unlocked.
        if (!p || !p->BuyWithGems(*this, price)) return;
        Cue("buy");
    }
    GiveReward();
}

void BBuySkin::GiveReward() {
    // Unlocked first, so a refresh set off by the equip already finds the skin owned.
    if (DataManager* d = dataManager()) d->UnlockSkin(skinNameID);
    EquipSkin();
    // A skin that could not be equipped still shows as owned.
    UpdateUI();
}

// Hands the skin's template to the hero and does not check ownership, which is up to the callers.
// An unknown skin is logged and leaves the hero as it was; without a hero nothing happens.
void BBuySkin::EquipSkin() {
    ResourcesManager* r = resourcesManager();
    const engine::TemplateRef skin = r ? r->GetSkinTemplate(skinNameID) : engine::TemplateRef{};
    if (skin.IsEmpty()) {
        engine::Log::Error("Cant find any skin with skinNameID : {}", skinNameID);
        return;
    }
    if (Character* hero = Hero(player())) hero->EquipSkin(skin);
}

// Price, bonus and title are all built from translated words, so each is written again. An empty
// visual name leaves the title alone.
void BBuySkin::OnTextsChanged() {
    UpdateUI();
    ResourcesManager* r = resourcesManager();
    if (SkinInfos* infos = r ? r->GetSkinInfos(skinNameID) : nullptr) WriteBonus(*infos);
    if (engine::Text* t = tTitle.Get(); t && !skinNameVisual.empty())
        t->SetText(TrRef(*this, skinNameVisual));
}

}  // namespace Vornik
