/*
 * Reads the services configuration from JSON text and accepts it only as a whole. Load fetches the
 * text and hands it to Parse, which compares the keys with the known ones, lets the record reader
 * fill a scratch copy, then checks ranges and rules between fields. Problems are collected so that
 * one run reports many of them; only text that is not a JSON object stops the parse early.
 */
#include "game/services/VnConfig.h"

#include "engine/core/Content.h"
#include "engine/core/JsonParse.h"
#include "engine/core/RecordJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace Vornik::Toolbelt {

namespace {

using nlohmann::json;

// The members a record's JSON form has, taken from writing a default one, so the list of known
// keys can never drift from the Fields declaration.
template <typename T>
std::set<std::string> KnownKeys() {
    T record{};
    std::set<std::string> keys;
    const json written = json::parse(engine::RecordJson::ToJson(record));
    for (auto& [k, v] : written.items()) keys.insert(k);
    return keys;
}

void CheckKeys(const json& object, const std::set<std::string>& known, const std::string& where,
               std::vector<std::string>& errors) {
    for (auto& [k, v] : object.items())
        if (!known.count(k)) errors.push_back(where + k + ": unknown field");
}

}  // namespace

bool VnConfig::Parse(const std::string& text, const std::string& path, VnConfig& out,
                     std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so success is judged by whether it grew, not by
    // whether it is empty.
    const size_t before = errors.size();
    const std::string file = path + ".json: ";
    json root;
    if (std::string why; !engine::ParseJson(text, root, &why)) {
        errors.push_back(file + "not valid JSON: " + why);
        return false;
    }
    if (!root.is_object()) {
        errors.push_back(file + "expected a JSON object");
        return false;
    }
    CheckKeys(root, KnownKeys<VnConfig>(), file, errors);
    const auto notificationKeys = KnownKeys<Notification>();
    const auto sampleKeys = KnownKeys<ABSample>();
    // CheckKeys looks at one level only, so the elements of the two record lists need their own
    // pass.
    for (const char* list : {"NotificationsAuto", "ABSamples"}) {
        if (!root.contains(list)) continue;
        const json& items = root[list];
        if (!items.is_array()) continue;  // the reader reports the wrong type
        for (size_t i = 0; i < items.size(); ++i) {
            // Ends in a dot so that a key can be appended directly, as in "ABSamples[0].name"; the
            // message about the element itself cuts the dot off.
            const std::string where = file + list + "[" + std::to_string(i) + "].";
            if (!items[i].is_object())
                errors.push_back(where.substr(0, where.size() - 1) + ": expected an object");
            else
                CheckKeys(items[i], std::string(list) == "ABSamples" ? sampleKeys : notificationKeys, where,
                          errors);
        }
    }

    // The checks below run even when the reader fails, so range problems can be listed beside its
    // error. Working on a copy keeps `out` untouched until everything has passed.
    VnConfig scratch;
    std::string error;
    if (!engine::RecordJson::FromJson(text, scratch, &error)) errors.push_back(file + error);
    // The record reader empties a list the file leaves out; the languages have a default worth keeping.
    if (!root.contains("Languages")) scratch.Languages = VnConfig{}.Languages;

    if (scratch.InterstitialInterval < 0)
        errors.push_back(file + "InterstitialInterval: must be 0 or more seconds");
    if (scratch.MusicVolume < 0 || scratch.MusicVolume > 1)
        errors.push_back(file + "MusicVolume: must be within 0..1");
    float shares = 0;
    for (size_t i = 0; i < scratch.ABSamples.size(); ++i) {
        const ABSample& s = scratch.ABSamples[i];
        const std::string where = file + "ABSamples[" + std::to_string(i) + "].";
        if (s.name.empty()) errors.push_back(where + "name: must not be empty");
        if (s.percent < 0 || s.percent > 100) errors.push_back(where + "percent: must be within 0..100");
        shares += s.percent;
    }
    // The small margin absorbs float rounding when shares that are meant to total 100 are summed.
    if (shares > 100.0001f) errors.push_back(file + "ABSamples: the percentages add up to more than 100");
    for (size_t i = 0; i < scratch.NotificationsAuto.size(); ++i) {
        const Notification& n = scratch.NotificationsAuto[i];
        const std::string where = file + "NotificationsAuto[" + std::to_string(i) + "].";
        // Both flags are needed for a daily notification. With isDaily set but repeats off,
        // utcHourTime is not checked and minutes must be at least 1.
        const bool daily = n.repeats && n.isDaily;
        if (daily && (n.utcHourTime < 0 || n.utcHourTime > 23))
            errors.push_back(where + "utcHourTime: must be within 0..23");
        if (!daily && n.minutes <= 0) errors.push_back(where + "minutes: must be 1 or more");
        if (n.title.empty() && n.message.empty())
            errors.push_back(where + "title: a notification needs a title or a message");
    }
    // An empty list is reported alone, since no default language could be found in it anyway.
    if (scratch.Languages.empty())
        errors.push_back(file + "Languages: at least one language is needed");
    else if (std::find(scratch.Languages.begin(), scratch.Languages.end(), scratch.DefaultLanguage) ==
             scratch.Languages.end())
        errors.push_back(file + "DefaultLanguage: '" + scratch.DefaultLanguage + "' is not one of Languages");

    if (errors.size() != before) return false;
    out = std::move(scratch);
    return true;
}

bool VnConfig::Load(const engine::World& world, const std::string& path, VnConfig& out,
                    std::vector<std::string>& errors) {
    std::string text, error;
    if (!engine::Content::ReadText(world, path, text, error)) {
        errors.push_back(error);
        return false;
    }
    return Parse(text, path, out, errors);
}

// Call it after loading: a successful Parse replaces the whole record and would bring the file's
// flags back.
void VnConfig::DisableDebugLogs() {
    activeLogs = 0;
    ABDebugLog = false;
    AdsDebugLog = false;
    AnalyticsDebugLog = false;
}

}  // namespace Vornik::Toolbelt
