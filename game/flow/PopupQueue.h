#pragma once
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
}

namespace Vornik {

// How much a pop-up needs the screen; among those waiting, the highest goes first, and equals go in
// the order they asked.
enum class PopupPriority : int {
    ShopOffer = 10,
    DailyMissions = 20,
    TierUnlocked = 30,
    MissingGems = 40,
    SummonReveal = 45,
    WelcomeBack = 50,
    // The win and lose menus: they carry the run on, so they never wait. Whatever is on screen steps
    // aside for them and is the first to come back once they close.
    EndOfLevel = 100,
};

// The one place that decides which modal pop-up is on screen. Pop-ups ask to be shown; one is up at
// a time, the others wait; closing the one on screen shows the next at once, inside the same call.
// A pop-up is known by its scene object; once that object is destroyed it no longer counts.
class PopupQueue : public VnBehaviour {
public:
    struct Handlers {
        std::function<void()> show;  // puts it on screen
        // Takes it off screen without closing it, for an end-of-level menu; `show` brings it back.
        std::function<void()> hide;
        // The back key on it; empty: the back key closes it the way `hide` takes it off.
        std::function<void()> back;
        // Shown by activating its object (RequestActivation).
        bool byActivation = false;
    };

    // Shows the pop-up now when nothing is up (or when it is an end-of-level menu), else queues it.
    // Asking for one already up or waiting changes nothing. Its owner calls Closed when it goes.
    void Request(engine::GameObject* popup, PopupPriority priority, Handlers handlers);
    // A pop-up shown by activating its object: its turn activates it, and deactivating it (its close
    // button, or anything else) closes it. Waiting, it is kept inactive. `back`: what the back key does
    // on it (its close button's action); empty, the back key deactivates it.
    void RequestActivation(engine::GameObject* popup, PopupPriority priority,
                           std::function<void()> back = {});
    // The pop-up closed: the next one waiting is shown. One still waiting is dropped from the queue.
    void Closed(engine::GameObject* popup);

    engine::GameObject* Current() const;
    bool IsWaiting(const engine::GameObject* popup) const;
    size_t WaitingCount() const { return _waiting.size(); }
    // The back key: the pop-up on screen closes as its own close button would. False with none up.
    bool Back();

    // The game's queue; null in a scene without one.
    static PopupQueue* Of(const VnBehaviour& asker);
    // Through the game's queue, or straight on screen in a scene without one.
    static void ShowActivation(const VnBehaviour& asker, engine::GameObject* popup, PopupPriority priority);

    // Drops pop-ups whose objects were destroyed without closing.
    void LateUpdate() override;

private:
    struct Entry {
        engine::Ref<engine::GameObject> popup;
        int priority = 0;
        uint64_t order = 0;
        Handlers handlers;
        bool steppedAside = false;  // was on screen when an end-of-level menu came
    };
    void ShowNext();
    void PutUp(Entry entry);

    std::optional<Entry> _current;
    std::vector<Entry> _waiting;
    uint64_t _nextOrder = 0;
    // Set while the queue itself takes a pop-up off screen, so that is not mistaken for its close.
    bool _steppingAside = false;
};

}  // namespace Vornik
