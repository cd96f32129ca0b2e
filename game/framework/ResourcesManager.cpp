/*
 * Finds, loads and caches game content: map templates, item settings and skin objects. Wake counts
 * the maps and indexes the items by guid, then Start may switch to the other map folder. After
 * that, maps are loaded and skins built on first request and kept for later ones.
 */
#include "game/framework/ResourcesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/collection/SkinInfos.h"
#include "game/flow/Game.h"
#include "game/framework/DataManager.h"

namespace Vornik {

void ResourcesManager::Fields(engine::FieldVisitor& v) {
    v("missions", missions);
    v("itemRewardsCommun", itemRewardsCommun);
    v("itemRewardsMedium", itemRewardsMedium);
    v("itemRewardsRare", itemRewardsRare);
    v("itemRewardsLegendary", itemRewardsLegendary);
    v("itemRewardsNightmare", itemRewardsNightmare);
    v("disks", disks);
    v("playerSkins", playerSkins);
    v("popups", popups);
    v("items", items);
    v("forceMapChallenge", forceMapChallenge);
}

void ResourcesManager::Wake() {
    AResourcesManager::Wake();
    setResourcesManager(this);
    numberMaps = CountSequence(PATH_MAP + "Map");
    _maps.assign(static_cast<size_t>(numberMaps), {});
    if (numberMaps == 0) engine::Log::Error("no map templates under content/{}", PATH_MAP);
    _items.clear();
    // An entry that fails to load is skipped, so GetItemSettings later reports its guid as
    // unknown.
    for (const auto& path : items) {
        // A later duplicate guid replaces an earlier one.
        if (auto kind = LoadJson<ItemSettings>(path.path)) _items[kind->guid] = std::move(*kind);
    }
}

void ResourcesManager::Start() {
    Game* g = game();
    if (g && g->AbLongBiomes()) {
        PATH_MAP = kLongBiomesPath;
        numberMaps = CountSequence(PATH_MAP + "Map");
        // Emptying the slots drops maps cached from the previous folder, whose numbers would
        // otherwise stand for the wrong templates.
        _maps.assign(static_cast<size_t>(numberMaps), {});
    }
}

engine::TemplateRef ResourcesManager::GetMap() {
    // A forced map wins over the saved level and leaves mapLast as it was.
    if (!forceMapChallenge.IsEmpty()) return forceMapChallenge;
    DataManager* d = dataManager();
    // Saved levels count from 1 and slots from 0. With 12 maps, level 13 gives slot 12, which is
    // out of range, so the saved level goes back to 1 and slot 0 is used.
    int num = (d ? d->GetMapLevel() : 1) - 1;
    if (num < 0 || num >= static_cast<int>(_maps.size())) {
        if (d) d->SetInt(DataManager::MAPLEVEL, 1);
        num = 0;
    }
    engine::TemplateRef t = _GetMap(num);
    mapLast = t;
    return t;
}

engine::TemplateRef ResourcesManager::_GetMap(int num) {
    if (_maps.empty()) return {};
    const int n = static_cast<int>(_maps.size());
    // The remainder of a negative number is negative in C++, hence the second step: with 12 maps,
    // -1 becomes 11 and 13 becomes 1.
    num = ((num % n) + n) % n;
    // An empty slot means not loaded yet, so _mapLoads counts loads, not requests.
    if (_maps[num].IsEmpty()) {
        Game* g = game();
        const std::string folder = g && g->AbLongBiomes() ? std::string(kLongBiomesPath) : PATH_MAP;
        _maps[num] = Load(folder + "Map" + std::to_string(num));
        ++_mapLoads;
    }
    return _maps[num];
}

engine::TemplateRef ResourcesManager::GetSkinTemplate(const std::string& skinNameID) const {
    for (const auto& skin : playerSkins)
        if (skin.ObjectName() == skinNameID) return skin;
    return {};
}

SkinInfos* ResourcesManager::GetSkinInfos(const std::string& skinNameID) {
    for (const auto& skin : playerSkins) {
        if (skin.ObjectName() != skinNameID) continue;
        // A reference to the cache slot itself, so the assignment below is what later calls find.
        auto& built = _skinObjects[skinNameID];
        if (!built) {
            engine::GameObject* holder = gameObject()->Find("Skins");
            if (!holder) {
                holder = world().CreateObject("Skins", gameObject());
                holder->SetActive(false);  // read-only copies: they never wake or draw
            }
            built = engine::Templates::Instantiate(world(), skin, holder);
        }
        if (engine::GameObject* o = built.Get())
            if (SkinInfos* infos = o->GetComponent<SkinInfos>()) return infos;
        // Only the first skin with this name is tried; if its object has no SkinInfos, the search
        // ends in the same error as an unknown name.
        break;
    }
    engine::Log::Error("Cant find any skin with skinNameID : {}", skinNameID);
    return nullptr;
}

// The result points into _items, so callers do not own it and must not keep it past another Wake,
// which clears the map.
const ItemSettings* ResourcesManager::GetItemSettings(const std::string& guid) const {
    auto it = _items.find(guid);
    if (it != _items.end()) return &it->second;
    engine::Log::Error("no item kind with guid \"{}\"", guid);
    return nullptr;
}

}  // namespace Vornik
