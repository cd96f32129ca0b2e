#include "game/framework/DataManager.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/core/World.h"
#include "game/collection/SkinInfos.h"
#include "game/framework/ResourcesManager.h"

#include <algorithm>

namespace Vornik {

void DataManager::Wake() {
    ADataManager::Wake();
    setDataManager(this);
}

engine::GameObject* DataManager::GetTemplateSkinSaved() const {
    const std::string name = GetSkinNameSaved();
    if (name.empty()) return nullptr;
    ResourcesManager* r = resourcesManager();
    SkinInfos* infos = r ? r->GetSkinInfos(name) : nullptr;
    return infos ? infos->gameObject() : nullptr;
}

int DataManager::NextLevel() {
    const int level = engine::SaturatingAdd(GetLevel(), 1);
    SetInt(LEVEL, level);
    return level;
}

int DataManager::PrevLevel() {
    const int level = std::max(GetLevel() - 1, DEFAULT_LEVEL);
    SetInt(LEVEL, level);
    return level;
}

int DataManager::MapCount() const {
    ResourcesManager* r = resourcesManager();
    return r ? r->numberMaps : 0;
}

int DataManager::NextMapLevel(int value) {
    const int n = MapCount();
    int level = GetMapLevel();
    for (int i = 0; i < value; ++i) level = level >= n - 1 ? 1 : level + 1;
    SetInt(MAPLEVEL, level);
    return level;
}

int DataManager::PrevMapLevel(int value) {
    const int n = MapCount();
    int level = GetMapLevel();
    for (int i = 0; i < value; ++i) {
        if (level >= 2)
            --level;
        else
            level = n - 1;
    }
    SetInt(MAPLEVEL, level);
    return level;
}

bool DataManager::IsUnlockNumCharacter(int num) {
    UnlockNumCharacter(0);  // character 0 is always owned, and asking writes that
    return GetInt(NUMCHARACTER + std::to_string(num), 0) == 1;
}

std::string DataManager::GetCleanName(const std::string& name) {
    const size_t p = name.find('(');
    return p == std::string::npos ? name : name.substr(0, p);
}

int64_t DataManager::GetLastConnection() const {
    const int64_t now = world().clock().NowMs();
    if (!HasKey(LAST_CONNECTION)) return now;
    const std::string text = GetString(LAST_CONNECTION);
    int64_t ms = 0;
    if (!engine::Clock::ParseIso(text, ms)) {
        engine::Log::Error("stored last connection time \"{}\" is not a date; reading it as now", text);
        return now;
    }
    return ms;
}

void DataManager::SetLastConnection() {
    SetString(LAST_CONNECTION, engine::Clock::FormatIso(world().clock().NowMs()));
}

void DataManager::Save() {
    {
        // One commit for everything the listeners write: the coins, the board, the energy and the
        // deals of one moment reach the file together.
        Transaction t(this);
        SetLastConnection();
        _onSave.Invoke();
    }
    // Also a retry of what an earlier refused commit left waiting, even when nothing changed since.
    RetryWrites();
}

void DataManager::Update() {
    // Writes refused by the disk are retried with every change anyway; this brings them in (and the
    // warning down) when space comes back while nothing is being bought.
    if (!WritesFailing()) return;
    const double now = world().time.unscaledTime;
    if (now - _lastRetry < kRetrySeconds) return;
    _lastRetry = now;
    RetryWrites();
}

void DataManager::OnPause(bool paused) {
    if (paused) Save();
}

void DataManager::OnQuit() {
    Save();
    ADataManager::OnQuit();
}

}  // namespace Vornik
