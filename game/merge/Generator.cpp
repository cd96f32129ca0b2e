/*
 * Runs an item that turns taps into new items until its charges run out, then recharges on a
 * timer. OnClick draws a kind, pays for it and has GenerateRandomItem place it; the last charge
 * leads to StartRecharge, whose listener runs Tick until SetMaxEnergy fills the charges. The state
 * is the charges left and the seconds of recharge left, and seconds above 0 go with no charges.
 * Serialize writes that pair and InitFromSave restores it, less the time away. OnDestroy has to
 * remove the listeners, since they capture this.
 */
#include "game/merge/Generator.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RecordJson.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/framework/ResourcesManager.h"
#include "game/merge/ActionUtils.h"
#include "game/merge/Energy.h"
#include "game/merge/EnergyGenerator.h"
#include "game/merge/EnergyObserver.h"
#include "game/merge/ItemObserver.h"
#include "game/merge/ItemSettings.h"
#include "game/merge/MergeController.h"
#include "game/merge/MergeGrid.h"
#include "game/merge/Slot.h"

#include <algorithm>
#include <cmath>

namespace Vornik {

namespace {
// How hard a generator kicks towards the cell it fills, and how a refused tap squashes it.
constexpr float kKick = 0.45f;
constexpr engine::Vec3 kRefusal{-0.25f, -0.75f, 0};
constexpr float kPunchTime = 0.25f;
}  // namespace

// Negative settings count as 0. recoverySpeed is a duration in seconds, so 0 means that the
// charges come back at once.
Generator::Generator(const ActionSettings& s)
    : maxEnergy(std::max(0, s.maxEnergy)),
      recoverySpeed(std::max(0.0f, s.recoverySpeed)),
      dropTable(s.dropTable) {}

EnergyGenerator* Generator::ui() const {
    return _ui.Get();
}

void Generator::Init(Item* owner, const std::string& save) {
    IAction::Init(owner, save);
    // The table is this generator's own copy, so sorting it here leaves the settings as they were.
    dropTable.Init();
    MergeController* c = MergeController::Instance();
    if (owner && c && !c->energyGenerator.IsEmpty()) {
        // The badge is made before the save is read, because both ways out of this method set its
        // look.
        engine::GameObject* go = engine::Templates::Instantiate(owner->gameObject()->world(),
                                                                c->energyGenerator, owner->gameObject());
        _ui = go ? go->GetComponent<EnergyGenerator>() : nullptr;
        if (EnergyGenerator* ui = _ui.Get())
            if (engine::UiImage* icon = ui->iIcon.Get())
                if (const ResourcesManager* r = VnBehaviour::RESOURCESMANAGER.Get())
                    if (const ItemSettings* kind = r->GetItemSettings(owner->guid))
                        icon->sprite = kind->sprite;
    }
    if (owner) {
        _slotListener = owner->onSlotChanged().AddListener(owner, [this](Slot* s) { OnSlotChanged(s); });
        _statusListener =
            owner->onStatusChanged().AddListener(owner, [this](Item::Status s) { OnStatusChanged(s); });
        // The listeners above hear only later changes, so the cell the item already stands on is
        // coloured here.
        if (owner->status() == Item::Status::Mergable && owner->slot() && c)
            owner->slot()->SetColor(c->colorGenerator);
    }
    if (!save.empty()) {
        InitFromSave(save);
        return;
    }
    if (EnergyGenerator* ui = _ui.Get()) ui->HasEnergy();
    _currentEnergy = maxEnergy;
    _time = 0;
}

// Picks one of three cases. With a recoverySpeed of 300 and 200 s left in the save, 50 s away
// leaves 150 s to go, while 250 s away gives a full generator. A save with 3 charges and no time
// left keeps its 3, up to maxEnergy.
void Generator::InitFromSave(const std::string& save) {
    Serialized s;
    std::string error;
    const Item* owner = item();
    MergeController* c = MergeController::Instance();
    MergeGrid* grid = c ? c->mergeGrid.Get() : nullptr;
    if (!engine::RecordJson::FromJson(save, s, &error)) {
        const std::string why =
            fmt::format("generator \"{}\": saved state \"{}\" cannot be read ({}); it starts full",
                        owner ? owner->guid : std::string(), save, error);
        if (grid)
            grid->KeepSavedBoardAside(why);
        else
            engine::Log::Error("{}", why);
        // Zero charges and zero seconds land in the last case below, which is how an unreadable
        // save comes to start full.
        s = {};
    }
    double elapsed = 0;
    if (owner) {
        const int64_t now = owner->gameObject()->world().clock().NowMs();
        // Without a grid there is no save time to measure from, so no time counts as passed.
        const int64_t since = grid ? grid->SavedAtMs() : now;
        // A clock set back gives no time back and takes none away.
        elapsed = std::max(0.0, engine::Clock::SecondsBetween(since, now));
    }
    // A recharge never lasts longer than a whole one, whatever the save says.
    const float left = std::clamp(std::isfinite(s.time) ? s.time : 0.0f, 0.0f, recoverySpeed);
    if (left > 0 && elapsed < left) {
        _currentEnergy = 0;
        StartRecharge(static_cast<float>(left - elapsed));
    } else if (left <= 0 && s.energy > 0) {
        // A part-used generator keeps what it had: quitting is no way to refill it.
        _currentEnergy = std::min(s.energy, maxEnergy);
        _time = 0;
    } else {
        _currentEnergy = maxEnergy;
        _time = 0;
    }
    if (EnergyGenerator* ui = _ui.Get()) {
        if (_currentEnergy <= 0)
            ui->Depleted();
        else
            ui->HasEnergy();
    }
}

void Generator::StartRecharge(float seconds) {
    _time = seconds;
    // _tick is 0 while no listener is set, so a second call changes the time without adding
    // another countdown.
    if (_tick == 0)
        if (engine::Event<float>* e = ActionUtils::onUpdate())
            _tick = e->AddListener([this](float dt) { Tick(dt); });
}

void Generator::Tick(float dt) {
    if (_time <= 0) return;
    _time -= dt;
    // The bar grows as the time runs down: with a recoverySpeed of 300 and 75 s left, 75 / 300 - 1
    // is -0.75, so it is three quarters full. The clamp catches the last step, where the time
    // falls below 0.
    if (EnergyGenerator* ui = _ui.Get())
        if (engine::UiImage* fill = ui->iFill.Get())
            fill->fillAmount =
                recoverySpeed > 0 ? std::clamp(std::fabs(_time / recoverySpeed - 1), 0.0f, 1.0f) : 1.0f;
    // This removes the very listener that is calling, so nothing is done after it.
    if (_time <= 0) SetMaxEnergy();
}

// Ends a recharge wherever it stands: for Tick when the time is up, for OnClick when there is none
// to wait, and for the refill callback set in OnSelect. With no recharge running, _tick is 0 and
// there is no listener to remove.
void Generator::SetMaxEnergy() {
    _currentEnergy = maxEnergy;
    _time = 0;
    if (EnergyGenerator* ui = _ui.Get()) ui->HasEnergy();
    if (_tick != 0) {
        if (engine::Event<float>* e = ActionUtils::onUpdate()) e->RemoveListener(_tick);
        _tick = 0;
    }
}

// With a charge and global energy a tap makes an item; with a charge but an empty pool it opens
// the refill popup. Without a charge it is refused with a squash, and the popup opens too if the
// pool is also empty.
void Generator::OnClick() {
    MergeController* c = MergeController::Instance();
    MergeGrid* grid = c ? c->mergeGrid.Get() : nullptr;
    Energy* pool = c ? c->energyHandler() : nullptr;
    Item* owner = item();
    if (!c || !grid || !owner) return;
    // A missing pool counts as empty, so the branch that spends can use it unchecked: global above
    // 0 means that it exists.
    const int global = pool ? pool->amount() : 0;
    auto openPopup = [c] {
        if (EnergyObserver* o = c->energyObserver.Get()) o->PopupRefillEnergy();
    };
    if (_currentEnergy > 0 && global > 0) {
        Slot* cell = grid->GetRandomEmptySlot();
        // A full board ends the tap here, before anything is spent.
        if (!cell) return;
        // Drawn before paying: a draw that finds nothing (a table whose thresholds stop short of
        // 100) costs the player nothing.
        const std::string guid = dropTable.Get(owner->gameObject()->world().random());
        if (guid.empty()) {
            engine::Log::Warn("generator \"{}\": its drop table gave nothing; nothing spent", owner->guid);
            return;
        }
        _currentEnergy -= 1;
        pool->setAmount(global - 1);
        owner->Cue("generator.tap");
        GenerateRandomItem(cell, guid);
        // The refills are on offer as soon as a charge is missing, not only once all are gone.
        ShowRefill();
        if (_currentEnergy <= 0) {
            if (EnergyGenerator* ui = _ui.Get()) ui->Depleted();
            StartRecharge(recoverySpeed);
            // Tick returns at once when the time is 0, so a recharge of no length has to be
            // finished here.
            if (_time <= 0) SetMaxEnergy();
        }
        return;
    }
    if (_currentEnergy > 0) {
        openPopup();
        return;
    }
    engine::GameObject* go = owner->gameObject();
    // Stopping a punch midway can leave the scale off, so it is set back to one before the next;
    // otherwise quick taps would add up.
    engine::tween::KillTweensOf(go);
    go->SetLocalScale(engine::Vec3::One());
    engine::tween::PunchScale(go, kRefusal, kPunchTime, 1, 1);
    owner->Cue("button.locked");
    if (global <= 0) openPopup();
}

void Generator::GenerateRandomItem(Slot* slot, const std::string& guid) {
    MergeController* c = MergeController::Instance();
    MergeGrid* grid = c ? c->mergeGrid.Get() : nullptr;
    const ResourcesManager* r = VnBehaviour::RESOURCESMANAGER.Get();
    const ItemSettings* kind = r ? r->GetItemSettings(guid) : nullptr;
    Item* owner = item();
    if (!grid || !kind || !owner) return;
    Item* made = grid->GenerateItemAtSlot(slot, *kind, Item::Status::Mergable, "");
    if (!made) return;
    engine::GameObject* go = owner->gameObject();
    engine::tween::KillTweensOf(go);
    go->SetLocalScale(engine::Vec3::One());
    engine::Vec2 dir;
    if (auto* from = owner->rect())
        if (auto* to = slot->gameObject()->GetComponent<engine::RectTransform>()) {
            // The length is checked before dividing, as both pieces may be at the same position.
            const engine::Vec2 d = to->anchoredPosition() - from->anchoredPosition();
            if (d.Length() > 0) dir = d / d.Length();
        }
    // A swell has no left or right, so only the size of each part counts: a cell 30 across and 40
    // down gives 0.6 and 0.8, hence 0.27 in width and 0.36 in height.
    engine::tween::PunchScale(go, {std::fabs(dir.x) * kKick, std::fabs(dir.y) * kKick, 0}, kPunchTime, 1, 1);
    grid->FlyFrom(made, owner);
}

void Generator::ShowRefill() {
    MergeController* c = MergeController::Instance();
    // The observer shows the selected item, so a generator that is not selected must leave its
    // buttons alone.
    if (!c || c->selected.Get() != item()) return;
    if (ItemObserver* o = c->selectedObserver.Get()) o->ShowRefillButtons();
}

void Generator::OnSelect() {
    MergeController* c = MergeController::Instance();
    Item* owner = item();
    const ResourcesManager* r = VnBehaviour::RESOURCESMANAGER.Get();
    const ItemSettings* kind = owner && r ? r->GetItemSettings(owner->guid) : nullptr;
    ItemObserver* o = c ? c->selectedObserver.Get() : nullptr;
    if (!o || !kind) return;
    // The callback holds the item by Ref, as the item may be gone or have another behaviour by the
    // time it runs. It fills whichever Generator the item has then, and does nothing if there is
    // none.
    engine::Ref<Item> ref = owner;
    o->Init(owner, false, kind->price <= 0, [ref] {
        if (Item* i = ref.Get())
            if (auto* g = dynamic_cast<Generator*>(i->action.get())) g->SetMaxEnergy();
    });
    if (_currentEnergy < maxEnergy) o->ShowRefillButtons();
}

// The colour is set on the cell, not on the item, so it has to be set again on each new cell; a
// null slot is passed over.
void Generator::OnSlotChanged(Slot* slot) {
    Item* owner = item();
    MergeController* c = MergeController::Instance();
    if (owner && slot && c && owner->status() == Item::Status::Mergable) slot->SetColor(c->colorGenerator);
}

void Generator::OnStatusChanged(Item::Status status) {
    Item* owner = item();
    MergeController* c = MergeController::Instance();
    EnergyGenerator* ui = _ui.Get();
    if (status == Item::Status::Mergable) {
        if (ui) ui->Display();
        if (owner && owner->slot() && c) owner->slot()->SetColor(c->colorGenerator);
    } else if (ui) {
        ui->Hide();
    }
}

std::string Generator::Serialize() const {
    Serialized s{_currentEnergy, _time};
    return engine::RecordJson::ToJson(s);
}

// The item can outlive this behaviour, so its listeners are removed by their ids. Clearing the ids
// to 0 marks them as no longer held.
void Generator::OnDestroy() {
    if (Item* owner = item()) {
        owner->onSlotChanged().RemoveListener(_slotListener);
        owner->onStatusChanged().RemoveListener(_statusListener);
    }
    _slotListener = _statusListener = 0;
    if (_tick != 0) {
        if (engine::Event<float>* e = ActionUtils::onUpdate()) e->RemoveListener(_tick);
        _tick = 0;
    }
    // A merge hands the item a new behaviour: this one's indicator goes with it.
    if (EnergyGenerator* ui = _ui.Get()) ui->gameObject()->world().Destroy(ui->gameObject());
}

}  // namespace Vornik
