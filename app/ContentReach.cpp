#include "app/ContentReach.h"

#include "engine/core/Content.h"
#include "engine/core/JsonParse.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>

namespace vornikapp {

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kScene = "Scenes/Game";
constexpr const char* kConfig = "Config/VnConfig";
constexpr const char* kWeaponCards = "UI/Panels/Weapons";
constexpr const char* kAllyCards = "UI/Panels/Allies";
// The map sets: the first is always played; the second only by players in this A/B sample.
constexpr const char* kFirstSet = "Maps/";
constexpr const char* kSecondSet = "MapsSet2/";
constexpr const char* kSecondSetSample = "long-biomes";
// Folders of things a player meets in play: each of their templates must be reachable.
constexpr const char* kPlayedFolders[] = {"Rewards", "Weapons", "Characters", "Zombies",    "Missions",
                                          "Skins",   "Maps",    "MapsSet2",   "Challenges", "Items"};
// The scene's reward pools (and the other lists the resources manager loads entries of by path).
constexpr const char* kPoolFields[] = {"itemRewardsCommun",
                                       "itemRewardsMedium",
                                       "itemRewardsRare",
                                       "itemRewardsLegendary",
                                       "itemRewardsNightmare",
                                       "disks",
                                       "playerSkins",
                                       "popups",
                                       "items",
                                       "missions"};

class Reader {
public:
    explicit Reader(const engine::World& world) : _world(world) {}

    // The parsed file at a content path; null when it is missing or not JSON (the template checks
    // report those).
    const json* Get(const std::string& path) {
        auto it = _docs.find(path);
        if (it != _docs.end()) return it->second.is_discarded() ? nullptr : &it->second;
        std::string text, error;
        json doc(json::value_t::discarded);
        if (json parsed; engine::Content::ReadText(_world, path, text, error) && engine::ParseJson(text, parsed))
            doc = std::move(parsed);
        return Get(_docs.emplace(path, std::move(doc)).first->first);
    }

    bool Exists(const std::string& path) {
        auto it = _exists.find(path);
        if (it != _exists.end()) return it->second;
        return _exists[path] = engine::Content::Exists(_world, path);
    }

private:
    const engine::World& _world;
    std::map<std::string, json> _docs;
    std::map<std::string, bool> _exists;
};

template <typename F>
void EachComponent(const json& node, const F& f) {
    if (node.is_object()) {
        if (auto it = node.find("components"); it != node.end() && it->is_array())
            for (const json& c : *it)
                if (c.is_object()) f(c);
        for (auto it = node.begin(); it != node.end(); ++it) EachComponent(*it, f);
    } else if (node.is_array()) {
        for (const json& e : node) EachComponent(e, f);
    }
}

template <typename F>
void EachString(const json& node, const F& f) {
    if (node.is_string())
        f(node.get<std::string>());
    else if (node.is_object() || node.is_array())
        for (const json& e : node) EachString(e, f);
}

// Content paths (folder/name, no extension) of every template under `folder`.
std::vector<std::string> TemplatesIn(const engine::World& world, const std::string& folder) {
    std::vector<std::string> out;
    const fs::path dir = fs::path(world.contentRoot()) / folder;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), world.contentRoot(), ec);
        out.push_back(rel.replace_extension().generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

void CheckContentReach(const engine::World& world, std::vector<std::string>& errors) {
    Reader reader(world);
    const json* scene = reader.Get(kScene);
    if (!scene) return;  // the scene's own check says why

    // Every entry of a reward pool or list names a template.
    std::set<std::string> pooled;
    EachComponent(*scene, [&](const json& c) {
        if (c.value("type", "") != "ResourcesManager") return;
        for (const char* field : kPoolFields) {
            auto it = c.find(field);
            if (it == c.end() || !it->is_array()) continue;
            for (const json& e : *it) {
                const std::string entry = e.is_string() ? e.get<std::string>() : "";
                if (!reader.Exists(entry))
                    errors.push_back(std::string(kScene) + ": ResourcesManager." + field + " names \"" +
                                     entry + "\", which is no template");
                else
                    pooled.insert(entry);
            }
        }
    });

    // Every weapon or ally a reward gives has a card to collect it on.
    std::set<std::string> cards;
    for (const char* panel : {kWeaponCards, kAllyCards})
        if (const json* doc = reader.Get(panel))
            EachComponent(*doc, [&](const json& c) {
                for (const char* field : {"weapon", "character"})
                    if (auto it = c.find(field);
                        it != c.end() && it->is_string() &&
                        (c.value("type", "") == "UIWeapon" || c.value("type", "") == "UIAlly"))
                        cards.insert(it->get<std::string>());
            });
    for (const std::string& reward : TemplatesIn(world, "Rewards")) {
        const json* doc = reader.Get(reward);
        if (!doc) continue;
        EachComponent(*doc, [&](const json& c) {
            if (c.value("type", "") != "ItemReward") return;
            for (const auto& [field, panel] :
                 {std::pair{"Weapon", kWeaponCards}, std::pair{"character", kAllyCards}})
                if (auto it = c.find(field); it != c.end() && it->is_string() &&
                                             !it->get<std::string>().empty() &&
                                             !cards.count(it->get<std::string>()))
                    errors.push_back(reward + ": gives " + it->get<std::string>() +
                                     ", which has no card in " + panel +
                                     ": the copies could never be collected");
        });
    }

    // Reachability: everything the scene refers to, and what that refers to in turn, plus the maps
    // the level list plays. The map level wraps to 1 before it reaches the last template of a set
    // (it stays within 1 to the count − 1), so that template is never played.
    std::set<std::string> reached;
    std::deque<std::string> queue{kScene};
    auto reach = [&](const std::string& path) {
        if (reached.insert(path).second) queue.push_back(path);
    };
    reached.insert(kScene);
    std::vector<std::string> sets{kFirstSet};
    if (const json* config = reader.Get(kConfig))
        if (auto it = config->find("ABSamples"); it != config->end() && it->is_array())
            for (const json& s : *it)
                if (s.is_object() && s.value("name", "") == kSecondSetSample && s.value("percent", 0.0) > 0)
                    sets.push_back(kSecondSet);
    for (const std::string& set : sets) {
        // Counted as the game counts them.
        const int n = engine::Content::CountSequence(world, set + "Map");
        for (int i = 0; i + 1 < n; ++i) reach(set + "Map" + std::to_string(i));
        // The count needs the last file, which is never played: it may only repeat the first map,
        // so that no authored level is lost in it.
        if (n < 2) continue;
        const std::string last = set + "Map" + std::to_string(n - 1), first = set + "Map0";
        const json* a = reader.Get(last);
        const json* b = reader.Get(first);
        if (a && b) {
            json x = *a, y = *b;
            x.erase("name");
            y.erase("name");
            if (x == y) reached.insert(last);
        }
    }
    while (!queue.empty()) {
        const std::string path = queue.front();
        queue.pop_front();
        const json* doc = reader.Get(path);
        if (!doc) continue;
        EachString(*doc, [&](const std::string& s) {
            if (s.empty() || s.size() > 200 || s.find('/') == std::string::npos) return;
            if (reader.Exists(s)) reach(s);
        });
    }
    for (const char* folder : kPlayedFolders)
        for (const std::string& path : TemplatesIn(world, folder))
            if (!reached.count(path)) {
                std::string why = "nothing the game plays refers to it";
                if (path.rfind(kSecondSet, 0) == 0 &&
                    std::find(sets.begin(), sets.end(), kSecondSet) == sets.end())
                    why = "no A/B sample \"" + std::string(kSecondSetSample) + "\" plays the second map set";
                else if (path.find("/Map") != std::string::npos)
                    why =
                        "the map level wraps to the first map before the last template of a set, which may "
                        "only repeat the set's Map0";
                errors.push_back(path + ": can never be reached by a player (" + why + ")");
            }
}

}  // namespace vornikapp
