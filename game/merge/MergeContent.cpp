#include "game/merge/MergeContent.h"

#include "engine/core/Content.h"
#include "engine/core/RecordJson.h"
#include "engine/core/World.h"
#include "game/merge/ItemSettings.h"
#include "game/merge/MergeSettings.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace Vornik {
namespace {

constexpr const char* kFolder = "Items";
constexpr const char* kRulesFile = "MergeSettings";
constexpr const char* kLayoutFile = "StartLayout";

template <typename T>
bool Read(engine::World& world, const std::string& path, T& out, std::vector<std::string>& errors) {
    std::string text, error;
    if (!engine::Content::ReadText(world, path, text, error)) {
        errors.push_back(error);
        return false;
    }
    if (!engine::RecordJson::FromJson(text, out, &error)) {
        errors.push_back(path + ".json: " + error);
        return false;
    }
    return true;
}

}  // namespace

void CheckMergeContent(engine::World& world, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(world.contentRoot()) / kFolder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());

    std::map<std::string, std::string> kinds;               // guid → the file that defines it
    std::map<std::string, ItemSettings> settings;           // guid → the kind as read
    std::vector<std::pair<std::string, std::string>> used;  // (file, guid) named by rules, layout,
                                                            // drop tables and chests
    MergeSettings rules;
    std::vector<std::string> start;  // the kinds the start layout places
    bool allKindsRead = true;        // else a missing kind may be the unreadable one: said once already
    for (const std::string& name : names) {
        const std::string path = std::string(kFolder) + "/" + name;
        if (name == kRulesFile) {
            if (!Read(world, path, rules, errors)) continue;
            for (const MergeFamily& f : rules._mergeFamilies) {
                used.emplace_back(path, f.item);
                for (const Merge& m : f.merges) {
                    used.emplace_back(path, m.item);
                    used.emplace_back(path, m.mergeAction.newItem);
                }
            }
        } else if (name == kLayoutFile) {
            MapSettings layout;
            if (!Read(world, path, layout, errors)) continue;
            for (const MapSettings::Node& n : layout.nodes)
                if (!n.guid.empty()) {
                    used.emplace_back(path, n.guid);
                    start.push_back(n.guid);
                }
        } else {
            ItemSettings kind;
            if (!Read(world, path, kind, errors)) {
                allKindsRead = false;
                continue;
            }
            if (kind.guid.empty()) {
                errors.push_back(path + ".json: guid: an item kind needs one");
                continue;
            }
            if (auto [it, fresh] = kinds.emplace(kind.guid, path); !fresh)
                errors.push_back(path + ".json: guid: \"" + kind.guid + "\" is also the guid of " +
                                 it->second);
            if (!kind.sprite.path.empty() && !engine::Content::Exists(world, kind.sprite.path))
                errors.push_back(path + ".json: sprite: no content file '" + kind.sprite.path + "'");
            for (const DropTable::Drop& d : kind.action.dropTable.drops) used.emplace_back(path, d.item);
            for (const std::string& g : kind.action.items) used.emplace_back(path, g);
            settings.emplace(kind.guid, std::move(kind));
        }
    }
    if (!allKindsRead) return;
    std::set<std::pair<std::string, std::string>> reported;
    for (const auto& [file, guid] : used)
        if (!kinds.count(guid) && reported.insert({file, guid}).second)
            errors.push_back(file + ".json: no item kind \"" + guid + "\" under " + kFolder + "/");

    // What a player can get: the start layout, then whatever a piece already had makes: a
    // generator's drops, a chest's contents, and a merge of two kinds both had. A kind outside
    // that is content no board will ever show.
    std::set<std::string> got(start.begin(), start.end());
    for (bool grew = true; grew;) {
        grew = false;
        auto get = [&](const std::string& guid) { grew |= kinds.count(guid) && got.insert(guid).second; };
        for (const std::string& guid : std::vector<std::string>(got.begin(), got.end())) {
            const ActionSettings& action = settings[guid].action;
            // A drop that never wins a draw gives nothing: a weight of 0, or a threshold no
            // higher than the one before it.
            float threshold = 0;
            if (action.type == "Generator")
                for (const DropTable::Drop& d : action.dropTable.drops) {
                    if (d.value > threshold) get(d.item);
                    if (action.dropTable.calcType == DropTable::CalcType::Percent)
                        threshold = std::max(threshold, d.value);
                }
            if (action.type == "Chest")
                for (const std::string& g : action.items) get(g);
        }
        for (const MergeFamily& f : rules._mergeFamilies)
            if (got.count(f.item))
                for (const Merge& m : f.merges)
                    if (got.count(m.item)) get(m.mergeAction.newItem);
    }
    for (const auto& [guid, file] : kinds)
        if (!got.count(guid))
            errors.push_back(
                file + ".json: no player can get a \"" + guid +
                "\" piece: neither the start layout, a generator, a chest nor a merge makes one");
}

}  // namespace Vornik
