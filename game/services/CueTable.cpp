/*
 * Turns the text of a cue file into a checked table and looks up cues and haptics by name. Load
 * reads the content and hands it to Parse, which fills a scratch table, gathers the problems it
 * finds and gives the table to the caller when there are none.
 */
#include "game/services/CueTable.h"

#include "engine/audio/Synth.h"
#include "engine/core/Content.h"
#include "engine/core/RecordJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace Vornik::Toolbelt {

const Cue* CueTable::Find(std::string_view name) const {
    for (const Cue& c : cues)
        if (c.name == name) return &c;
    // A found cue is returned as a pointer into `cues`, so it must not be kept across a change to
    // that vector.
    return nullptr;
}

// Compares against the engine's own name for each haptic type, so the match is exact and case
// counts.
std::optional<engine::HapticType> CueTable::HapticByName(std::string_view name) {
    for (int i = 0; i < engine::kHapticTypeCount; ++i) {
        const auto type = static_cast<engine::HapticType>(i);
        if (name == engine::HapticName(type)) return type;
    }
    return std::nullopt;
}

bool CueTable::Parse(const std::string& text, const std::string& path, CueTable& out,
                     std::vector<std::string>& errors, bool (*knownSound)(std::string_view)) {
    // The caller's list may already hold problems from other files, so success is judged by
    // growth: with 2 entries on arrival, there must still be 2 at the end.
    const size_t before = errors.size();
    const std::string file = path + ".json: ";
    CueTable scratch;
    std::string error;
    if (!engine::RecordJson::FromJson(text, scratch, &error)) {
        errors.push_back(file + error);
        return false;
    }
    // The record reader skips members it does not know; here a misspelt field must not pass.
    const std::set<std::string> fields{"name",  "sounds", "volume",        "minInterval",
                                       "burst", "haptic", "hapticInterval"};
    try {
        // The text is parsed a second time because the filled record keeps no trace of members it
        // skipped. An unknown field is noted without stopping, so the checks below still run.
        const nlohmann::json root = nlohmann::json::parse(text);
        for (auto& [k, v] : root.items())
            if (k != "cues") errors.push_back(file + k + ": unknown field");
        if (root.contains("cues") && root["cues"].is_array())
            for (size_t i = 0; i < root["cues"].size(); ++i)
                if (root["cues"][i].is_object())
                    for (auto& [k, v] : root["cues"][i].items())
                        if (!fields.count(k))
                            errors.push_back(file + "cues[" + std::to_string(i) + "]." + k +
                                             ": unknown field");
    } catch (const nlohmann::json::exception&) {
        // Already refused by the record reader above.
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < scratch.cues.size(); ++i) {
        const Cue& c = scratch.cues[i];
        const std::string where = file + "cues[" + std::to_string(i) + "] \"" + c.name + "\": ";
        if (c.name.empty()) errors.push_back(where + "name: must not be empty");
        // The set's insert reports false for a name it already holds. Empty names go in as well,
        // so a second unnamed cue gets both messages.
        if (!seen.insert(c.name).second) errors.push_back(where + "name: listed twice");
        if (c.volume < 0 || c.volume > 1) errors.push_back(where + "volume: must be within 0..1");
        if (c.minInterval < 0 || c.burst < 0 || c.hapticInterval < 0)
            errors.push_back(where + "intervals must be 0 or more seconds");
        if (!c.haptic.empty() && !HapticByName(c.haptic))
            errors.push_back(where + "haptic: no haptic named '" + c.haptic + "'");
        // Either half alone is enough: a cue may be felt without a sound or heard without a
        // haptic.
        if (c.sounds.empty() && c.haptic.empty()) errors.push_back(where + "neither a sound nor a haptic");
        // With no `knownSound`, effect names are accepted unchecked.
        if (knownSound)
            for (const std::string& s : c.sounds)
                if (!knownSound(s)) errors.push_back(where + "sounds: no effect named '" + s + "'");
    }
    if (errors.size() != before) return false;
    out = std::move(scratch);
    return true;
}

bool CueTable::Load(const engine::World& world, const std::string& path, CueTable& out,
                    std::vector<std::string>& errors) {
    std::string text, error;
    if (!engine::Content::ReadText(world, path, text, error)) {
        errors.push_back(error);
        return false;
    }
    // The synthesised effects are the ones that ship: a cue naming anything else is a typo.
    return Parse(text, path, out, errors, [](std::string_view s) {
        const auto& names = engine::Synth::EffectNames();
        return std::find(names.begin(), names.end(), s) != names.end();
    });
}

}  // namespace Vornik::Toolbelt
