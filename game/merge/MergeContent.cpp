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
    std::vector<std::pair<std::string, std::string>> used;  // (file, guid) named by rules and layout
    bool allKindsRead = true;  // else a missing kind may be the unreadable one: said once already
    for (const std::string& name : names) {
        const std::string path = std::string(kFolder) + "/" + name;
        if (name == kRulesFile) {
            MergeSettings rules;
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
                if (!n.guid.empty()) used.emplace_back(path, n.guid);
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
        }
    }
    if (!allKindsRead) return;
    std::set<std::pair<std::string, std::string>> reported;
    for (const auto& [file, guid] : used)
        if (!kinds.count(guid) && reported.insert({file, guid}).second)
            errors.push_back(file + ".json: no item kind \"" + guid + "\" under " + kFolder + "/");
}

}  // namespace Vornik
