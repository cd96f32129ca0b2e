#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/AResourcesManager.h"
#include "game/merge/ItemSettings.h"

#include <map>

#include <string>
#include <vector>

namespace Vornik {

class SkinInfos;

// The game's catalogue of authored content. Level maps are loaded by number on first use and kept;
// the map level (1-based) picks template number map level − 1.
class ResourcesManager : public AResourcesManager {
public:
    inline static std::string PATH_MAP = "Maps/";
    static constexpr const char* kLongBiomesPath = "MapsSet2/";

    // The level missions in order; the HUD shows missions["Mission"], then its loop mission.
    std::vector<engine::TemplateRef> missions;
    // Reward pools by tier (ItemReward templates). itemRewardsCommun[0] carries the first weapon and
    // [1] the first ally, which new players are handed before any random draw.
    std::vector<engine::TemplateRef> itemRewardsCommun;
    std::vector<engine::TemplateRef> itemRewardsMedium;
    std::vector<engine::TemplateRef> itemRewardsRare;
    std::vector<engine::TemplateRef> itemRewardsLegendary;
    std::vector<engine::TemplateRef> itemRewardsNightmare;
    // Disk rewards, paid after a won challenge.
    std::vector<engine::TemplateRef> disks;

    // Skin templates (each carries a SkinInfos), found by their object name.
    std::vector<engine::TemplateRef> playerSkins;
    // Pictures of the between-runs shop offer; one is picked at random each time it shows.
    std::vector<engine::TemplateRef> popups;
    // Every merge item kind (records under content/Items/), indexed by guid when the component wakes.
    std::vector<engine::TemplateRef> items;

    // Set for the duration of a challenge: the map to play next.
    engine::TemplateRef forceMapChallenge;
    // The template last handed out for a normal level; cleared when the next map is not simply the next one.
    engine::TemplateRef mapLast;
    // Number of map templates, counted from the shipped content when the component wakes.
    int numberMaps = 0;

    // The template for the next level: the forced challenge map, else the stored map level's
    // (an out-of-range stored level is reset to 1).
    engine::TemplateRef GetMap();
    engine::TemplateRef _GetMap(int num);
    // The SkinInfos of the skin template named `skinNameID`, or null (logged) when there is none.
    SkinInfos* GetSkinInfos(const std::string& skinNameID);
    // The skin template named `skinNameID`, empty (quietly) when there is none.
    engine::TemplateRef GetSkinTemplate(const std::string& skinNameID) const;
    // The item kind with that guid; null (logged) for a guid no kind has.
    const ItemSettings* GetItemSettings(const std::string& guid) const;
    size_t itemKindCount() const { return _items.size(); }

    // How many times a map number was actually looked up on disk (for tests of the cache).
    int mapLoads() const { return _mapLoads; }

    void Wake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    std::vector<engine::TemplateRef> _maps;
    std::map<std::string, ItemSettings> _items;
    // Skin templates built once, inactive, under this object, so their components can be read.
    std::map<std::string, engine::Ref<engine::GameObject>> _skinObjects;
    int _mapLoads = 0;
};

}  // namespace Vornik
