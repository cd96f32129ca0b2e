/*
 * Loads the string tables first, then holds them against each other, against the ids used by code
 * and against the JSON content. The tables are the shared reference: CheckReference looks ids up
 * in them, whether they come from kCodeTextKeys or from fields that Walk finds while descending
 * through a content file. Problems are appended to the caller's list and checking goes on, so one
 * run reports many of them; only a complete lack of tables ends it early.
 */
#include "game/services/TextCheck.h"

#include "engine/core/JsonParse.h"
#include "engine/core/World.h"
#include "game/services/I18nManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace Vornik::Toolbelt {

const std::vector<std::string> kCodeTextKeys = {
    "card.level",       "card.locked",        "challenge.butcher", "challenge.devilj",  "challenge.horde",
    "common.free",      "daily.new_in",       "hud.challenge",     "hud.level",         "merge.energy_full",
    "nogems.need",      "rarity.epic",        "rarity.legendary",  "rarity.nightmare",  "rarity.normal",
    "rarity.rare",      "shop.deal_opens_at", "skin.equipped",     "skin.tap_to_equip", "stats.row_title",
    "summon.next_tier", "weapon.bonus",       "weapons.info",      "allies.info",
};

namespace {

namespace fs = std::filesystem;

// Component fields that hold a text reference, by component type. Any type whose name starts with
// "Up" (the upgrade rows) has titleText; item kinds (records without a type) have displayName and
// description.
const std::map<std::string, std::vector<std::string>> kTextFields = {
    {"LocalizedText", {"key"}},    {"Mission", {"missionText"}},  {"DailyMission", {"textKey"}},
    {"UIWeapon", {"weaponInfo"}},  {"UIAlly", {"characterInfo"}}, {"Invocation", {"info"}},
    {"SkinInfos", {"visualName"}},
};

// Holds only the tables that parsed. One that failed is left out, so it does not also report each
// of its ids as missing.
struct Tables {
    std::map<std::string, std::map<std::string, std::string>> byLanguage;  // code → id → text
};

// A file that cannot be opened reads as an empty string, which leaves the report to the parser's
// caller.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits a reference at its bars into an id and arguments, and looks up the id and those arguments
// that start with '@'. "hud.level|5|@rarity.epic" gives the ids hud.level and rarity.epic; the
// plain argument 5 is not an id and is passed over. An empty reference counts as no text and is
// accepted.
void CheckReference(const Tables& t, const std::string& reference, const std::string& where,
                    std::vector<std::string>& errors) {
    if (reference.empty()) return;
    std::vector<std::string> ids;
    size_t start = 0;
    for (size_t bar; (bar = reference.find('|', start)) != std::string::npos; start = bar + 1) {
        // start is 0 only on the first pass, so the part before the first bar is taken once as the
        // main id.
        if (start == 0) ids.push_back(reference.substr(0, bar));
        const size_t next = reference.find('|', bar + 1);
        const std::string arg = reference.substr(bar + 1, next == std::string::npos ? next : next - bar - 1);
        if (!arg.empty() && arg[0] == '@') ids.push_back(arg.substr(1));
    }
    // Still 0 here means that no bar was found, so the whole reference is the id.
    if (start == 0) ids.push_back(reference);
    for (const std::string& id : ids)
        for (const auto& [code, strings] : t.byLanguage)
            if (!strings.count(id))
                errors.push_back(where + ": text \"" + id + "\" is missing in " + code + ".json");
}

// Bytes from 0x80 up belong to non-ASCII UTF-8 characters and count as letters, so accented or
// non-Latin words are caught while "12/30" is not. The unsigned char matters: std::isalpha is
// undefined for negative values.
bool HasLetter(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
}

// Goes down through arrays and object members at every depth, so nested components are reached
// wherever they sit. An object whose "type" is absent or not a string gets an empty type, which is
// how item kinds are told apart below.
void Walk(const nlohmann::json& j, const Tables& t, const std::string& file,
          std::vector<std::string>& errors) {
    if (j.is_array()) {
        for (const auto& x : j) Walk(x, t, file, errors);
        return;
    }
    if (!j.is_object()) return;
    const std::string type = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
    auto check = [&](const char* field) {
        if (auto it = j.find(field); it != j.end() && it->is_string())
            CheckReference(t, it->get<std::string>(), file + ": " + type + "." + field, errors);
    };
    if (type == "Text")
        if (auto it = j.find("text"); it != j.end() && it->is_string() && HasLetter(it->get<std::string>()))
            errors.push_back(file + ": a Text shows \"" + it->get<std::string>() +
                             "\" with no key: give it a LocalizedText (or let code write it through Tr)");
    if (auto it = kTextFields.find(type); it != kTextFields.end())
        for (const std::string& f : it->second) check(f.c_str());
    // rfind with position 0 can only match at the start, so this is a prefix test.
    if (type.rfind("Up", 0) == 0) check("titleText");
    if (type.empty() && j.contains("displayName")) {
        check("displayName");
        check("description");
    }
    for (const auto& [k, v] : j.items()) Walk(v, t, file, errors);
}

}  // namespace

void CheckTexts(engine::World& world, std::vector<std::string>& errors) {
    const fs::path root(world.contentRoot());
    const fs::path strings = root / "Strings";
    Tables t;
    std::error_code ec;
    // With an error code passed in, a missing folder gives an empty loop instead of an exception,
    // and is then reported below as having no string table.
    for (const auto& entry : fs::directory_iterator(strings, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = "Strings/" + entry.path().stem().string();
        I18nManager::Table table;
        if (!I18nManager::ParseTable(ReadFile(entry.path()), name, table, errors)) continue;
        t.byLanguage[entry.path().stem().string()] =
            std::map<std::string, std::string>(table.strings.begin(), table.strings.end());
    }
    if (t.byLanguage.empty()) {
        errors.push_back("Strings/: no string table");
        return;
    }
    // Comparing with the union of ids leaves no language as the master: if one table has a and b
    // and another b and c, the first is reported for c and the second for a.
    std::set<std::string> all;
    for (const auto& [code, s] : t.byLanguage)
        for (const auto& [id, text] : s) all.insert(id);
    for (const auto& [code, s] : t.byLanguage) {
        for (const std::string& id : all)
            if (!s.count(id)) errors.push_back("Strings/" + code + ".json: \"" + id + "\" is missing");
        for (const auto& [id, text] : s) {
            if (text.empty()) errors.push_back("Strings/" + code + ".json: \"" + id + "\" is empty");
            if (code != "en") continue;
            for (const char* bad : {" !", " ?", " :", " ;"})
                if (text.find(bad) != std::string::npos)
                    errors.push_back("Strings/en.json: \"" + id + "\": no space before \"" +
                                     std::string(bad + 1) + "\" in English");
            if (text.find("Click") != std::string::npos || text.find("click") != std::string::npos)
                errors.push_back("Strings/en.json: \"" + id + "\": a phone is tapped, not clicked");
        }
    }
    for (const std::string& id : kCodeTextKeys) CheckReference(t, id, "code", errors);
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        if (entry.path().extension() != ".json") continue;
        const fs::path rel = fs::relative(entry.path(), root);
        // The string tables were checked above and are not templates. Only the first folder of the
        // relative path is compared, so a "Strings" folder deeper down is still walked.
        if (rel.begin()->string() == "Strings") continue;
        nlohmann::json j;
        if (!engine::ParseJson(ReadFile(entry.path()), j))
            continue;  // the template checks report unreadable files
        Walk(j, t, rel.generic_string(), errors);
    }
}

}  // namespace Vornik::Toolbelt
