/*
 * Opens and closes the daily missions panel by moving it, and keeps the button's icon, dot and
 * animation in step. Open asks the pop-up queue for a turn and passes it handlers that call Slide,
 * while Close slides at once and then informs the queue. Start must record the panel's authored
 * position before the first Close, since both positions are worked out from it.
 */
#include "game/meta/ButtonDailyMissions.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/flow/PopupQueue.h"
#include "game/meta/MenuDailyMissions.h"

namespace Vornik {

void ButtonDailyMissions::Fields(engine::FieldVisitor& v) {
    v("iNotif", iNotif);
    v("bMenu", bMenu);
    v("MenuDailyMission", MenuDailyMission);
    v("bClose", bClose);
    v("icon", icon);
    v("quest", quest);
    v("close", close);
}

void ButtonDailyMissions::Methods(engine::MethodVisitor& v) {
    v("Toggle", [this] { Toggle(); });
    v("Open", [this] { Open(); });
    v("Close", [this] { Close(); });
}

// The cached animator comes first, then the one on bMenu's object. This object's own is tried only
// when bMenu is unset, so a bMenu without an animator gives null.
engine::Animator* ButtonDailyMissions::ButtonAnimator() const {
    if (engine::Animator* a = _animator.Get()) return a;
    if (const engine::Button* b = bMenu.Get()) return b->gameObject()->GetComponent<engine::Animator>();
    return gameObject()->GetComponent<engine::Animator>();
}

MenuDailyMissions* ButtonDailyMissions::Menu() const {
    const engine::RectTransform* panel = MenuDailyMission.Get();
    return panel ? panel->gameObject()->GetComponent<MenuDailyMissions>() : nullptr;
}

void ButtonDailyMissions::SetCta(bool on) {
    if (engine::Animator* a = ButtonAnimator()) a->SetBool(CTA, on);
}

void ButtonDailyMissions::Start() {
    _animator = ButtonAnimator();
    // Set before the Close below, because Activate ignores calls until then and the dot for
    // restored missions would not appear.
    _started = true;
    if (engine::RectTransform* panel = MenuDailyMission.Get()) {
        _openPosition = panel->anchoredPosition();
        // The panel must be active to count while closed; one authored inactive would count nothing.
        if (!panel->gameObject()->activeSelf()) panel->gameObject()->SetActive(true);
    }
    if (engine::Button* b = bMenu.Get()) b->onClick.AddListener(this, [this] { Toggle(); });
    if (engine::Button* b = bClose.Get()) b->onClick.AddListener(this, [this] { Close(); });
    // Closed at start; missions restored as complete show the dot.
    Close();
}

void ButtonDailyMissions::Toggle() {
    if (_open)
        Close();
    else
        Open();
}

// With no panel or no queue there is nothing to wait for, so the open state is applied directly.
void ButtonDailyMissions::Open() {
    engine::RectTransform* panel = MenuDailyMission.Get();
    PopupQueue* q = panel ? PopupQueue::Of(*this) : nullptr;
    if (!q) {
        Slide(true);
        return;
    }
    PopupQueue::Handlers h;
    h.show = [this] { Slide(true); };
    // The queue's hide only slides the panel, whereas back goes through Close, which also reports
    // the closing to the queue.
    h.hide = [this] { Slide(false); };
    h.back = [this] { Close(); };
    q->Request(panel->gameObject(), PopupPriority::DailyMissions, std::move(h));
}

void ButtonDailyMissions::Close() {
    Slide(false);
    if (engine::RectTransform* panel = MenuDailyMission.Get())
        if (PopupQueue* q = PopupQueue::Of(*this)) q->Closed(panel->gameObject());
}

void ButtonDailyMissions::Slide(bool open) {
    if (!open) {
        SlideClosed();
        return;
    }
    _open = true;
    if (engine::GameObject* dot = iNotif.Get()) dot->SetActive(false);
    SetCta(false);
    if (engine::RectTransform* panel = MenuDailyMission.Get()) panel->SetAnchoredPosition(_openPosition);
    if (engine::UiImage* i = icon.Get(); i && !close.IsEmpty()) i->sprite = close;
}

// The closed place is computed from the stored open position, not the current one, so closing
// twice does not drift: an open x of 20 gives 10020 both times. `_open` is cleared first because
// Activate does nothing while it is set.
void ButtonDailyMissions::SlideClosed() {
    _open = false;
    if (engine::RectTransform* panel = MenuDailyMission.Get())
        panel->SetAnchoredPosition({_openPosition.x + kClosedOffsetX, _openPosition.y});
    if (engine::UiImage* i = icon.Get(); i && !quest.IsEmpty()) i->sprite = quest;
    if (const MenuDailyMissions* menu = Menu(); menu && menu->CollectableCount() > 0) Activate();
}

void ButtonDailyMissions::Activate() {
    // Before the first frame the panel has not been placed yet; Start closes it and looks again.
    if (_open || !_started) return;
    if (engine::GameObject* dot = iNotif.Get()) dot->SetActive(true);
    SetCta(true);
}

}  // namespace Vornik
