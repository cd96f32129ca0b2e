/*
 * Ends a lost run by one of two paths, both leading to the Home state. OnEnable takes the forced
 * challenge out of ResourcesManager and starts the timer for GoHome, which may step the map back
 * into loop mode before changing state. The retry button changes state directly, first putting a
 * lost challenge back so that the same map is forced again.
 */
#include "game/flow/MenuLose.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/level/Map.h"
#include "game/meta/MenuChallenges.h"

namespace Vornik {

void MenuLose::Fields(engine::FieldVisitor& v) {
    v("bRetry", bRetry);
}

namespace {
// The lose menu offers the shop from the second ended run on, whatever the level.
constexpr int kShopOfferAfterGames = 1;

void EnableChallenges(Game* g) {
    if (MenuGame* hud = g ? g->menuGame.Get() : nullptr)
        if (MenuChallenges* c = hud->menuChallenges.Get()) c->EnableChallenges(true);
}
}  // namespace

void MenuLose::Start() {
    if (engine::Button* b = bRetry.Get())
        b->onClick.AddListener(this, [this] {
            AfterInterstitial([this] {
                Game* g = game();
                // The callback may run after the timer has already sent the game home, so a hidden
                // menu ignores it.
                if (!g || !gameObject()->activeInHierarchy()) return;
                ResourcesManager* r = resourcesManager();
                if (r && !_lostChallenge.IsEmpty()) {
                    // The same challenge again: its buttons stay off until it is over.
                    r->forceMapChallenge = _lostChallenge;
                } else {
                    // Retrying skips GoHome, which is what gives a lost challenge's buttons back.
                    EnableChallenges(g);
                }
                g->setState(Game::States::Home);
            });
        });
}

void MenuLose::OnEnable() {
    _lostChallenge = {};
    if (ResourcesManager* r = resourcesManager()) {
        _lostChallenge = r->forceMapChallenge;
        r->forceMapChallenge = {};
    }
    if (Game* g = game()) ++g->NbOfGames;
    InvokeCallback(kReturnDelay, [this] { GoHome(); });
}

void MenuLose::GoHome() {
    Game* g = game();
    DataManager* d = dataManager();
    Map* m = g ? g->map() : nullptr;
    const bool challenge = m && !m->challengerKey.empty();
    // A loss at level 5 changes nothing; at level 6 the map goes back 5. A player already in loop
    // mode, or beaten in a challenge, is not moved back.
    if (g && d && d->GetLevel() > kLoopAboveLevel && !g->GameLoop() && !challenge) {
        d->PrevMapLevel(kLoopMapStepBack);
        g->EnableLoop(true);
    }
    EnableChallenges(g);
    InvokeCallback(kHomeDelay, [this] {
        if (Game* game = this->game()) game->setState(Game::States::Home);
    });
}

void MenuLose::OnDisable() {
    // OnEnable has already added this loss to NbOfGames by the time the offer is made.
    OfferShopPopUp(kShopOfferAfterGames, true);
}

void MenuLose::Back() {
    if (engine::Button* b = bRetry.Get()) b->Click();
}

}  // namespace Vornik
