#include "game/flow/PopupQueue.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/flow/Game.h"

#include <algorithm>

namespace Vornik {

namespace {

// Rides on a pop-up shown by activation and tells the queue when its object goes inactive, whoever
// deactivated it: close buttons keep working as they were written.
class PopupWatch : public engine::Component {
public:
    engine::Ref<PopupQueue> queue;

    void OnDisable() override {
        if (PopupQueue* q = queue.Get()) q->Closed(gameObject());
    }
};

}  // namespace

PopupQueue* PopupQueue::Of(const VnBehaviour& asker) {
    const Game* g = asker.game();
    return g ? g->gameObject()->GetComponent<PopupQueue>() : nullptr;
}

void PopupQueue::ShowActivation(const VnBehaviour& asker, engine::GameObject* popup, PopupPriority priority) {
    if (!popup) return;
    if (PopupQueue* q = Of(asker))
        q->RequestActivation(popup, priority);
    else
        popup->SetActive(true);
}

engine::GameObject* PopupQueue::Current() const {
    return _current ? _current->popup.Get() : nullptr;
}

bool PopupQueue::IsWaiting(const engine::GameObject* popup) const {
    return std::any_of(_waiting.begin(), _waiting.end(),
                       [popup](const Entry& e) { return e.popup.Get() == popup; });
}

void PopupQueue::RequestActivation(engine::GameObject* popup, PopupPriority priority,
                                   std::function<void()> back) {
    if (!popup) return;
    PopupWatch* watch = nullptr;
    for (size_t i = 0; i < popup->componentCount() && !watch; ++i)
        watch = dynamic_cast<PopupWatch*>(popup->component(i));
    if (!watch) watch = popup->AddComponent<PopupWatch>();
    watch->queue = this;
    engine::Ref<engine::GameObject> ref = popup;
    Handlers h;
    h.show = [ref] {
        if (engine::GameObject* o = ref.Get()) o->SetActive(true);
    };
    h.hide = [ref] {
        if (engine::GameObject* o = ref.Get()) o->SetActive(false);
    };
    h.back = std::move(back);
    h.byActivation = true;
    Request(popup, priority, std::move(h));
}

void PopupQueue::Request(engine::GameObject* popup, PopupPriority priority, Handlers handlers) {
    if (!popup || Current() == popup || IsWaiting(popup)) return;
    Entry entry{popup, static_cast<int>(priority), _nextOrder++, std::move(handlers)};
    const bool mustShow = priority >= PopupPriority::EndOfLevel;
    if (!Current()) {
        _current.reset();
        PutUp(std::move(entry));
        return;
    }
    if (mustShow) {
        // The one on screen steps aside and is the first to come back: the player was reading it.
        Entry aside = std::move(*_current);
        aside.steppedAside = true;
        _current.reset();
        _steppingAside = true;
        if (aside.handlers.hide) aside.handlers.hide();
        _steppingAside = false;
        _waiting.push_back(std::move(aside));
        PutUp(std::move(entry));
        return;
    }
    // A pop-up made visible before asking (a template instantiated active) stays hidden until its turn.
    _steppingAside = true;
    if (entry.handlers.hide) entry.handlers.hide();
    _steppingAside = false;
    _waiting.push_back(std::move(entry));
}

void PopupQueue::PutUp(Entry entry) {
    // Current before show: a pop-up that asks for another while it opens queues it behind itself, and
    // one that closes itself at once hands over to the next.
    _current = std::move(entry);
    if (_current->handlers.show) {
        auto show = _current->handlers.show;
        show();
    }
}

void PopupQueue::Closed(engine::GameObject* popup) {
    if (_steppingAside || !popup) return;
    if (_current && (!_current->popup || _current->popup.Get() == popup)) {
        _current.reset();
        ShowNext();
        return;
    }
    std::erase_if(_waiting, [popup](const Entry& e) { return e.popup.Get() == popup; });
}

void PopupQueue::ShowNext() {
    // Nothing comes up while the scene is torn down: every pop-up is being disabled then.
    if (IsDestroying() || world().quitting()) return;
    std::erase_if(_waiting, [](const Entry& e) { return !e.popup; });
    if (_waiting.empty()) return;
    auto next = std::min_element(_waiting.begin(), _waiting.end(), [](const Entry& a, const Entry& b) {
        if (a.steppedAside != b.steppedAside) return a.steppedAside;
        return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
    });
    Entry entry = std::move(*next);
    entry.steppedAside = false;
    _waiting.erase(next);
    PutUp(std::move(entry));
}

bool PopupQueue::Back() {
    if (!Current()) return false;
    engine::Ref<engine::GameObject> popup = _current->popup;
    if (_current->handlers.back) {
        auto back = _current->handlers.back;
        back();
    } else if (_current->handlers.hide) {
        auto hide = _current->handlers.hide;
        hide();
    }
    // Pop-ups whose owners close them some other way are closed here; a second close is harmless.
    if (engine::GameObject* p = popup.Get(); p && Current() == p && !p->activeInHierarchy()) Closed(p);
    return true;
}

void PopupQueue::LateUpdate() {
    // A pop-up shown inside a hidden parent never enabled its watcher, so its close went unheard:
    // switched off by itself, it has closed.
    if (_current && _current->handlers.byActivation && _current->popup && !_current->popup->activeSelf()) {
        _current.reset();
        ShowNext();
    }
    if (_current && !_current->popup) {
        _current.reset();
        ShowNext();
    }
    std::erase_if(_waiting, [](const Entry& e) { return !e.popup; });
}

}  // namespace Vornik
