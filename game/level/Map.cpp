/*
 * Runs one level: it lays the ground, orders the steps, counts the zombies and declares the win.
 * The order in Start matters, since the last step and the enemy total are read from the sorted
 * step list, and the progress bar from that total. During play Update shifts the chunks and the
 * path by _currentSpeed, which ChangeSpeed eases towards its target. Zombie deaths feed the
 * progress bar, while cleared steps are counted separately and decide the victory.
 */
#include "game/level/Map.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/combat/Character.h"
#include "game/flow/Game.h"
#include "game/flow/MenuGame.h"
#include "game/flow/Tab.h"
#include "game/flow/UI_LevelProgressBar.h"
#include "game/framework/DataManager.h"
#include "game/level/MapChunk.h"
#include "game/level/MapStep.h"
#include "game/level/ZombieGroup.h"
#include "game/meta/Challenge.h"
#include "game/meta/MenuChallenges.h"
#include "game/meta/Mission.h"
#include "game/progression/Player.h"
#include "game/services/Tr.h"

#include <algorithm>

namespace Vornik {

namespace {

// Tabs and challenges that open with the saved level. Each flag is written once; an already-set
// flag is never set again, so its badge does not light up twice.
struct UnlockRule {
    const char* key;
    bool isInt;  // a challenge level ("Level" + key), 0 while locked; else a bool flag
    // Inclusive: a rule with 10 fires at saved level 10.
    int minLevel;
    int badgeTab;  // index in the HUD's tabs, −1 for none
    bool refreshChallenges;
    const char* alsoSetLevel;  // an int set to 1 with the flag
};

// With nothing unlocked yet, a saved level of 50 fires the first four rows in one pass, since the
// Butcher row needs only 35; the last two wait for 235 and 535.
constexpr UnlockRule kUnlockRules[] = {
    {"TabInvocation", false, 10, -1, false, nullptr}, {"TabShop", false, 15, 2, false, nullptr},
    {"TabMerge", false, 50, 5, false, nullptr},       {"Butcher", false, 35, 6, false, "LevelButcher"},
    {"LevelHorde", true, 235, 6, true, nullptr},      {"LevelDevilJ", true, 535, 6, true, nullptr},
};

}  // namespace

void Map::Fields(engine::FieldVisitor& v) {
    v("zombiesTypes", zombiesTypes);
    v("challengerKey", challengerKey);
    v("_chunkToGenerate", _chunkToGenerate);
    v("_spawnOffset", _spawnOffset);
    v("_baseChunkSpeed", _baseChunkSpeed);
    v("_nbStepToClear", _nbStepToClear);
    v("_currentSpeed", _currentSpeed);
    v("_path", _path);
}

MapChunk* Map::presentMapChunk() const {
    return _presentChunk.Get();
}
MapChunk* Map::pastMapChunk() const {
    return _pastChunk.Get();
}
MapChunk* Map::futurMapChunk() const {
    return _futurChunk.Get();
}
MapStep* Map::lastStep() const {
    return _lastStep.Get();
}

void Map::Wake() {
    // Game.Reset keeps the instance as its map; the platform's frame rate is left at its default.
    VnBehaviour::Wake();
}

void Map::OnTextsChanged() {
    WriteLevelCaption();
}

void Map::WriteLevelCaption() {
    MenuGame* hud = Hud();
    DataManager* d = dataManager();
    if (!hud || !hud->tLevel || !d) return;
    if (challengerKey.empty()) {
        hud->tLevel->SetText(Tr(*this, "hud.level", {std::to_string(d->GetLevel())}));
        return;
    }
    // A challenge's name is the text "challenge." + its key in lower case; its level is its own.
    std::string nameKey = "challenge.";
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char.
    for (char c : challengerKey) nameKey += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A missing entry reads as 1, and the max also shows a stored 0 as level 1.
    const int level = std::max(1, d->GetInt(Challenge::LEVEL_PREFIX + challengerKey, 1));
    hud->tLevel->SetText(Tr(*this, "hud.challenge", {Tr(*this, nameKey), std::to_string(level)}));
}

void Map::Start() {
    InstantiateChunks();
    InitListMapSteps();
    ComputeLastStep();
    ComputeNbEnnemies();
    TryUpdateProgressBar(true);
    UnlockTabs();
    WriteLevelCaption();
    // Empty when the map has too few steps or asks for none; then no step is flagged.
    if (MapStep* last = _lastStep.Get()) last->IsLastStep = true;
    if (Player* p = player())
        if (Character* hero = p->character.Get()) {
            hero->hp = hero->hpMax();
            hero->UpdateLifeBar();
        }
    if (MenuGame* hud = Hud())
        if (Mission* mission = hud->currentMission()) mission->UpdateMission();
}

MenuGame* Map::Hud() const {
    Game* g = game();
    return g ? g->menuGame.Get() : nullptr;
}

// Takes one chunk's length as the length of all, which holds because they are built from the same
// template. Returns 0 when no chunk could be spawned.
float Map::ChunkLength() const {
    MapChunk* c = _presentChunk.Get();
    if (!c) c = _futurChunk.Get();
    return c ? c->Lenght() : 0;
}

MapChunk* Map::SpawnChunk(engine::Vec3 position) {
    engine::GameObject* o = engine::Templates::Instantiate(world(), _chunkToGenerate, gameObject());
    if (!o) return nullptr;
    o->SetPosition(position);
    o->SetLocalEulerAngles({});
    MapChunk* chunk = o->GetComponent<MapChunk>();
    if (!chunk) engine::Log::Error("chunk template \"{}\" has no MapChunk component", _chunkToGenerate.path);
    return chunk;
}

void Map::InstantiateChunks() {
    if (_chunkToGenerate.IsEmpty()) {
        engine::Log::Error("map \"{}\" has no chunk template: the ground will not be drawn",
                           gameObject()->name());
        return;
    }
    _presentChunk = SpawnChunk({-_spawnOffset, 0, 0});
    // ChunkLength reads the chunk stored on the line above, so the two spawns cannot be swapped.
    // With an offset of 5 and a length of 20 the chunks start at x −5 and 15.
    _futurChunk = SpawnChunk({ChunkLength() - _spawnOffset, 0, 0});
}

void Map::InitListMapSteps() {
    std::vector<MapStep*> steps;
    // Steps at or behind x 0 are left out: they count neither towards the steps to clear nor
    // towards the enemies.
    for (MapStep* s : gameObject()->GetComponentsInChildren<MapStep>())
        if (s && s->gameObject()->position().x > 0) steps.push_back(s);
    // The order along x gives each step its index, on which both the last step and the enemy total
    // depend.
    std::stable_sort(steps.begin(), steps.end(), [](const MapStep* a, const MapStep* b) {
        return a->gameObject()->position().x < b->gameObject()->position().x;
    });
    for (MapStep* s : steps) {
        s->InitMapStep();
        if (s->HasNothingToFight())
            engine::Log::Warn(
                "MapStep \"{}\" of map \"{}\" has no zombies: it is never cleared and the hero walks past it",
                s->gameObject()->name(), gameObject()->name());
        _listMapSteps.emplace_back(s);
        if (ZombieGroup* g = s->zombieGroup())
            g->OnZombieDie.AddListener(this, [this](Zombie*) { DecrementNbZombies(); });
    }
}

void Map::ComputeLastStep() {
    // A count of 0 or less leaves the last step empty without a message; only a count larger than
    // the list is logged as an error.
    if (static_cast<int>(_listMapSteps.size()) < _nbStepToClear || _nbStepToClear <= 0) {
        if (static_cast<int>(_listMapSteps.size()) < _nbStepToClear)
            engine::Log::Error("Not enough steps to compute the last MapStep");
        _lastStep.Reset();
        return;
    }
    // The count is 1-based: 3 steps to clear picks index 2.
    _lastStep = _listMapSteps[static_cast<size_t>(_nbStepToClear - 1)];
}

void Map::ComputeNbEnnemies() {
    for (size_t i = 0; i < _listMapSteps.size(); ++i) {
        if (MapStep* s = _listMapSteps[i].Get())
            if (ZombieGroup* g = s->zombieGroup()) _nbEnemiesTotalToKill += g->NbEnemies();
        // Stops after the last step to clear has been added: for 3 steps, indices 0, 1 and 2. With
        // a count of 0 or less, or one beyond the list, the break is not reached and every step is
        // added.
        if (static_cast<int>(i) == _nbStepToClear - 1) break;
    }
    _nbEnemiesRemaining = _nbEnemiesTotalToKill;
}

float Map::GetRemainingEnemiesRatio() const {
    // Avoids a division by zero on a map without enemies.
    if (_nbEnemiesTotalToKill == 0) return 0;
    // The result is the share already killed, so the bar fills up: 10 in total with 4 remaining
    // gives 0.6.
    return 1.0f - static_cast<float>(_nbEnemiesRemaining) / static_cast<float>(_nbEnemiesTotalToKill);
}

void Map::TryUpdateProgressBar(bool force) {
    MenuGame* hud = Hud();
    UI_LevelProgressBar* bar = hud ? hud->levelProgressBar.Get() : nullptr;
    if (!bar) return;
    if (force)
        bar->ForceSetSliderValue(GetRemainingEnemiesRatio());
    else
        bar->SetSliderValue(GetRemainingEnemiesRatio());
}

void Map::DecrementNbZombies() {
    --_nbEnemiesRemaining;
    TryUpdateProgressBar(false);
}

void Map::UnlockTabs() {
    DataManager* d = dataManager();
    if (!d) return;
    MenuGame* hud = Hud();
    const int level = d->GetLevel();
    for (const UnlockRule& rule : kUnlockRules) {
        const bool unlocked = rule.isInt ? d->GetInt(rule.key) != 0 : d->GetBool(rule.key);
        // Skipping here also skips the badge and the refresh below, so they happen only in the
        // pass that opens the rule.
        if (unlocked || level < rule.minLevel) continue;
        if (rule.isInt)
            d->SetInt(rule.key, 1);
        else
            d->SetBool(rule.key, true);
        // Written only together with the flag, so a level raised later is not put back to 1 by the
        // next map.
        if (rule.alsoSetLevel) d->SetInt(rule.alsoSetLevel, 1);
        // The unlock is already stored at this point; without a HUD only its display is left out.
        if (!hud) continue;
        if (rule.badgeTab >= 0 && rule.badgeTab < static_cast<int>(hud->tabs.size()))
            if (Tab* tab = hud->tabs[static_cast<size_t>(rule.badgeTab)].Get())
                if (engine::GameObject* badge = tab->notifUp.Get()) badge->SetActive(true);
        if (rule.refreshChallenges)
            if (MenuChallenges* c = hud->menuChallenges.Get()) c->UpdateButtons();
    }
    // Comes after the loop, when all new flags are written, and runs even if no rule fired.
    if (hud)
        for (auto& tab : hud->tabs)
            if (Tab* t = tab.Get()) t->CheckLock();
}

void Map::Update() {
    // The first update moves nothing, so the ground and the steps stay where Start found them for
    // one frame.
    if (!hasFirstFrameBeenSkiped) {
        hasFirstFrameBeenSkiped = true;
        return;
    }
    for (MapChunk* c : {_pastChunk.Get(), _presentChunk.Get(), _futurChunk.Get()})
        if (c) c->Move(_currentSpeed);
    if (engine::GameObject* p = _path.Get())
        p->SetPosition(p->position() + engine::Vec3{-_currentSpeed * world().time.deltaTime, 0, 0});
    // Called after the moves, so the test and the new chunk's place use this frame's positions.
    UpdateChunkReferences();
}

// Keeps at most three chunks alive, sliding the window by one when the present chunk's origin
// drops below x 0. With a length of 20, a present chunk at −0.5 becomes the past one, the chunk at
// 19.5 becomes present and a new one is spawned at 39.5.
void Map::UpdateChunkReferences() {
    MapChunk* present = _presentChunk.Get();
    if (!present || present->gameObject()->position().x >= 0) return;
    // Measured before the references shift, because afterwards the present slot may be empty.
    const float length = ChunkLength();
    if (MapChunk* past = _pastChunk.Get()) world().Destroy(past->gameObject());
    _pastChunk = present;
    _presentChunk = _futurChunk;
    MapChunk* next = _presentChunk.Get();
    // Measuring from a chunk's actual position carries the overshoot past 0 along, so no gap
    // builds up. If there was no future chunk, the one just left serves as the starting point.
    const engine::Vec3 from = next ? next->gameObject()->position() : present->gameObject()->position();
    _futurChunk = SpawnChunk(from + engine::Vec3{length, 0, 0});
}

void Map::ChangeSpeed(float moveSpeedRatio) {
    // The hero's movement asks for a speed on nearly every frame. Without this test each call
    // would start a new tween from the current speed, and the easing would keep restarting.
    if (moveSpeedRatio == targetedSpeedRatio) return;
    targetedSpeedRatio = moveSpeedRatio;
    // The previous tween has to go first, or two of them would write _currentSpeed at the same
    // time.
    _speedTween.Kill(false);
    _speedTween = engine::tween::To([this] { return _currentSpeed; }, [this](float s) { _currentSpeed = s; },
                                    _baseChunkSpeed * moveSpeedRatio, kSpeedChangeDuration)
                      .SetEase(engine::Ease::OutCubic)
                      .SetTarget(this);
}

// Steps are counted by number, not identity: with 3 to clear, the third call wins whichever steps
// they were. After a defeat the count still rises, but the state test keeps a late clear from
// turning the loss into a win.
void Map::NotifyStepCleared() {
    ++_currentNbOfStepsCleared;
    Game* g = game();
    if (_currentNbOfStepsCleared >= _nbStepToClear && g && g->state() != Game::States::Lose) g->Win();
}

}  // namespace Vornik
