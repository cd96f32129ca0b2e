#include "game/meta/Challenge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/level/Map.h"
#include "game/meta/MenuChallenges.h"
#include "game/services/Tr.h"

#include <string>

namespace Vornik {

void Challenge::Fields(engine::FieldVisitor& v) {
    v("challengerKey", challengerKey);
    v("bChallenge", bChallenge);
    v("challengeMap", challengeMap);
    v("img", img);
    v("tLevel", tLevel);
    v("locker", locker);
}

void Challenge::Wake() {
    VnBehaviour::Wake();
    if (challengerKey.empty())
        engine::Log::Error("challenge button \"{}\" has no challengerKey; it stays locked",
                           gameObject()->name());
    if (challengeMap.IsEmpty())
        engine::Log::Error("challenge \"{}\" has no challengeMap; it cannot be played", challengerKey);
}

void Challenge::Start() {
    if (engine::Button* b = bChallenge.Get()) b->onClick.AddListener(this, [this] { OnTap(); });
}

MenuChallenges* Challenge::Menu() const {
    Game* g = game();
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    return hud ? hud->menuChallenges.Get() : nullptr;
}

int Challenge::ChallengeLevel() const {
    const DataManager* d = dataManager();
    if (!d || challengerKey.empty()) return 0;
    return d->GetIntInRange(LEVEL_PREFIX + challengerKey, 0, 0, INT32_MAX);
}

void Challenge::UpdateButton() {
    const int n = ChallengeLevel();
    const bool open = n > 0;
    const MenuChallenges* menu = Menu();
    if (engine::GameObject* l = locker.Get()) l->SetActive(!open);
    if (engine::Button* b = bChallenge.Get())
        b->SetInteractable(open && (!menu || menu->challengesEnabled()));
    if (engine::UiImage* i = img.Get()) i->color = open ? kUnlockedImageColor : kLockedImageColor;
    if (engine::Text* t = tLevel.Get()) {
        t->gameObject()->SetActive(open);
        if (open) t->SetText(Tr(*this, "hud.level", {std::to_string(n)}));
    }
}

void Challenge::EnableChallenge(bool enable) {
    if (enable && ChallengeLevel() <= 0) return;
    if (engine::Button* b = bChallenge.Get()) b->SetInteractable(enable);
}

void Challenge::OnTap() {
    MenuChallenges* menu = Menu();
    if (menu && menu->startPending()) return;
    if (!Unlocked() || challengeMap.IsEmpty()) return;
    Game* g = game();
    if (!g) return;
    // Leaving loop mode puts the map level back level with the player's, as the next-level button
    // does; otherwise every ordinary map after the challenge would be five templates behind.
    if (g->GameLoop()) {
        if (ResourcesManager* r = resourcesManager()) r->mapLast = {};
        if (DataManager* d = dataManager()) d->NextMapLevel(MenuGame::kNextLevelJump);
    }
    g->EnableLoop(false);
    if (MenuGame* hud = g->menuGame.Get()) hud->CloseDoor(true);
    if (menu) {
        menu->EnableChallenges(false);
        menu->SetStartPending(true);
    }
    // Timed on the game, which is always active: closing the panel during the door's second must
    // not leave the door shut and the buttons off.
    engine::Ref<Challenge> self = this;
    g->InvokeCallback(kStartDelay, [self] {
        if (Challenge* c = self.Get()) c->StartChallenge();
    });
}

void Challenge::StartChallenge() {
    Game* g = game();
    ResourcesManager* r = resourcesManager();
    MenuChallenges* menu = Menu();
    if (menu) menu->SetStartPending(false);
    MenuGame* hud = g ? g->menuGame.Get() : nullptr;
    if (hud) hud->CloseDoor(false);
    if (!g || !r) return;
    // An ordinary win's menu may have switched the buttons back on while the door was closing.
    if (menu) menu->EnableChallenges(false);
    r->mapLast = {};
    r->forceMapChallenge = challengeMap;
    g->setState(Game::States::Home);
    g->setState(Game::States::Playing);

    // A challenge map that cannot be built, or that carries another key, would pay or scale the
    // wrong challenge (or none): play the ordinary level instead.
    const Map* m = g->map();
    if (m && m->challengerKey == challengerKey) {
        g->EventChallenge();
        return;
    }
    if (m)
        engine::Log::Error(
            "challenge \"{}\": map \"{}\" carries the key \"{}\"; the ordinary level is played instead",
            challengerKey, challengeMap.path, m->challengerKey);
    else
        engine::Log::Error(
            "challenge \"{}\": map \"{}\" could not be built; the ordinary level is played instead",
            challengerKey, challengeMap.path);
    r->forceMapChallenge = {};
    g->setState(Game::States::Home);
    g->setState(Game::States::Playing);
    if (menu) menu->EnableChallenges(true);
}

void Challenge::OnTextsChanged() {
    UpdateButton();
}

}  // namespace Vornik
