/*
 * Turns JSON clip text into checked clips and evaluates their key-framed tracks. Load resolves the
 * file, looks in a process-wide cache and hands new text to Parse, which reads the length first
 * because ParseTrack and ParseEvent check their times against it. Problems gather in one Issues
 * list instead of stopping at the first, and a clip with a reported problem is dropped whole. On a
 * finished clip, Sample turns a time into a value and Apply writes that value to an object.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/ContentIssues.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace engine {
namespace {

using nlohmann::json;

struct PropertyName {
    const char* name;
    AnimatedProperty property;
};
// Serves both directions: ParseTrack looks up by name, AnimatedPropertyName by value. A new
// property needs a row here, a case in AnimationTrack::Apply and a place in ParseTrack's error
// text.
constexpr PropertyName kProperties[] = {
    {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
    {"position.z", AnimatedProperty::PositionZ}, {"rotation.z", AnimatedProperty::RotationZ},
    {"scale.x", AnimatedProperty::ScaleX},       {"scale.y", AnimatedProperty::ScaleY},
    {"scale.z", AnimatedProperty::ScaleZ},       {"scale", AnimatedProperty::Scale},
    {"active", AnimatedProperty::Active},
};

using animcontent::CheckKeys;
using animcontent::Index;
using animcontent::Issues;

// Leaves `out` untouched on failure. A length that is not a number therefore keeps its default of
// 1, and the tracks and events can still be checked against that.
bool ReadFloat(const json& v, const std::string& field, float& out, Issues& issues) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) {
        issues.Add(field, "must be a finite number");
        return false;
    }
    out = v.get<float>();
    return true;
}


// Appends the track only if nothing in it was wrong. Faults clear `ok` rather than return where
// checking can go on, so one load reports a bad path, property and keys together.
void ParseTrack(const json& t, const std::string& field, float length, AnimationClip& clip, Issues& issues) {
    if (!t.is_object()) return issues.Add(field, "must be an object");
    CheckKeys(t, {"path", "property", "keys"}, field, issues);
    AnimationTrack track;
    bool ok = true;
    if (auto it = t.find("path"); it == t.end() || !it->is_string()) {
        issues.Add(field + ".path", "must be a child path (\"\" for the animator's own object)");
        ok = false;
    } else {
        track.path = it->get<std::string>();
    }
    auto prop = t.find("property");
    const PropertyName* found = nullptr;
    if (prop != t.end() && prop->is_string())
        for (const auto& p : kProperties)
            if (*prop == p.name) found = &p;
    if (!found) {
        issues.Add(field + ".property",
                   "must be one of position.x, position.y, position.z, rotation.z, scale.x, scale.y, scale.z, "
                   "scale, active");
        ok = false;
    } else {
        track.property = found->property;
    }
    auto keys = t.find("keys");
    if (keys == t.end() || !keys->is_array() || keys->empty()) {
        issues.Add(field + ".keys", "must be a non-empty array of [time, value] pairs");
        return;
    }
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        const std::string kf = Index(field + ".keys", i);
        if (!k.is_array() || k.size() != 2) {
            issues.Add(kf, "must be a [time, value] pair");
            ok = false;
            continue;
        }
        Keyframe key;
        if (!ReadFloat(k[0], kf + "[0]", key.time, issues) || !ReadFloat(k[1], kf + "[1]", key.value, issues)) {
            ok = false;
            continue;
        }
        // Equal times are accepted and make a jump: with keys [1, 10] and [1, 20] the value runs
        // up to 10 and is 20 from time 1 on.
        if (key.time < 0 || key.time > length) {
            issues.Add(kf, "time " + std::to_string(key.time) + " is outside the clip (0 to length)");
            ok = false;
        } else if (!track.keys.empty() && key.time < track.keys.back().time) {
            issues.Add(kf, "keys must be in time order");
            ok = false;
        }
        // A key with a bad time is stored too, so the next one is compared with it. Times 0, 5, 2
        // in a clip of length 3 give two messages: 5 is outside the clip and 2 is out of order.
        // The track is discarded below anyway.
        track.keys.push_back(key);
    }
    // Two tracks on one value would overwrite each other. The comparison is by exact property, so
    // "scale" and "scale.x" on the same child are both kept. `ok` also guarantees that `found` is
    // not null in the message.
    for (const AnimationTrack& other : clip.tracks)
        if (ok && other.path == track.path && other.property == track.property) {
            issues.Add(field, "a second track for '" + track.path + "' " + found->name);
            ok = false;
        }
    if (ok) clip.tracks.push_back(std::move(track));
}

// Works like ParseTrack: the faults of one event are collected and the event is added only without
// any. The string, float and int arguments may be absent and then keep their defaults.
void ParseEvent(const json& e, const std::string& field, float length, AnimationClip& clip, Issues& issues) {
    if (!e.is_object()) return issues.Add(field, "must be an object");
    CheckKeys(e, {"time", "method", "string", "float", "int"}, field, issues);
    AnimationEvent ev;
    bool ok = true;
    if (auto it = e.find("time"); it == e.end()) {
        issues.Add(field + ".time", "is missing");
        ok = false;
    } else if (!ReadFloat(*it, field + ".time", ev.time, issues)) {
        ok = false;
    } else if (ev.time < 0 || ev.time > length) {
        issues.Add(field + ".time", "is outside the clip (0 to length)");
        ok = false;
    }
    if (auto it = e.find("method"); it == e.end() || !it->is_string() || it->get<std::string>().empty()) {
        issues.Add(field + ".method", "must be a method name");
        ok = false;
    } else {
        ev.method = it->get<std::string>();
    }
    if (auto it = e.find("string"); it != e.end()) {
        if (it->is_string()) {
            ev.stringParameter = it->get<std::string>();
        } else {
            issues.Add(field + ".string", "must be a string");
            ok = false;
        }
    }
    // ReadFloat stands before `&& ok` so that it still runs, and reports, when an earlier field
    // has failed.
    if (auto it = e.find("float"); it != e.end()) ok = ReadFloat(*it, field + ".float", ev.floatParameter, issues) && ok;
    if (auto it = e.find("int"); it != e.end()) {
        // The unsigned test catches values too big for int64_t, which wrap when read as one:
        // 18446744073709551615 would read as -1 and pass the first two comparisons.
        const bool fits = it->is_number_integer() && it->get<int64_t>() >= std::numeric_limits<int>::min() &&
                          it->get<int64_t>() <= std::numeric_limits<int>::max() &&
                          !(it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<int>::max()));
        if (fits) {
            ev.intParameter = it->get<int>();
        } else {
            issues.Add(field + ".int", "must be a 32-bit integer");
            ok = false;
        }
    }
    if (ok) clip.events.push_back(std::move(ev));
}

// Keyed by resolved file path. The entries share ownership with whoever holds the clip, so
// clearing the map does not pull a clip from under a running animator.
std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> cache;
    return cache;
}

}  // namespace

const char* AnimatedPropertyName(AnimatedProperty property) {
    for (const auto& p : kProperties)
        if (p.property == property) return p.name;
    return "?";
}

// Needs at least one key and keys in time order, which ParseTrack enforces; a track built by hand
// must keep to the same rule.
float AnimationTrack::Sample(float time) const {
    // First key strictly after `time`: the pair around it is (it - 1, it).
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (it == keys.begin()) return keys.front().value;
    // Past the last key there is no pair to blend, and an active flag must not pass through values
    // between its keys, so both take the last key reached.
    if (it == keys.end() || property == AnimatedProperty::Active) return std::prev(it)->value;
    const Keyframe& a = *std::prev(it);
    const Keyframe& b = *it;
    // b.time is greater than `time` and a.time is not, so the divisor is above zero even where
    // keys share a time. Keys [0, 0] and [2, 10] at time 0.5 give a fraction of 0.25 and the value
    // 2.5.
    return Lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

void AnimationTrack::Apply(GameObject& target, float value) const {
    if (property == AnimatedProperty::Active) {
        // Only on a change: activation runs enable hooks, which must not fire every frame.
        if (target.activeSelf() != (value != 0)) target.SetActive(value != 0);
        return;
    }
    // The whole local transform is read, one part replaced and the result written back, so several
    // tracks on one object add up and the untouched parts keep what game code gave them.
    Transform t = target.transform();
    switch (property) {
    case AnimatedProperty::PositionX: t.localPosition.x = value; break;
    case AnimatedProperty::PositionY: t.localPosition.y = value; break;
    case AnimatedProperty::PositionZ: t.localPosition.z = value; break;
    case AnimatedProperty::RotationZ: t.localEulerAngles.z = value; break;
    case AnimatedProperty::ScaleX: t.localScale.x = value; break;
    case AnimatedProperty::ScaleY: t.localScale.y = value; break;
    case AnimatedProperty::ScaleZ: t.localScale.z = value; break;
    case AnimatedProperty::Scale: t.localScale = Vec3(value, value, value); break;
    case AnimatedProperty::Active: break;
    }
    target.SetLocalTransform(t);
}

// Null means that `error` has been filled from the issues. The clip stays private to this function
// until the checks are over, and callers get it as const.
std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string_view path, std::string_view text,
                                                          std::string& error) {
    Issues issues{std::string(path) + ".json", {}};
    const std::optional<json> parsed = animcontent::ParseObject(text, issues, "a clip", error);
    if (!parsed) return nullptr;
    const json& root = *parsed;
    auto clip = std::make_shared<AnimationClip>();
    clip->path = std::string(path);
    CheckKeys(root, {"length", "tracks", "events"}, "", issues);
    // Read before tracks and events whatever their order in the file. A missing length leaves the
    // default of 1 for their checks, but the clip is still refused.
    if (auto it = root.find("length"); it == root.end()) {
        issues.Add("length", "is missing");
    } else if (ReadFloat(*it, "length", clip->length, issues) && clip->length <= 0) {
        issues.Add("length", "must be greater than 0");
    }
    if (auto it = root.find("tracks"); it != root.end()) {
        if (!it->is_array()) issues.Add("tracks", "must be an array");
        else
            for (size_t i = 0; i < it->size(); ++i) ParseTrack((*it)[i], Index("tracks", i), clip->length, *clip, issues);
    }
    if (auto it = root.find("events"); it != root.end()) {
        if (!it->is_array()) issues.Add("events", "must be an array");
        else
            for (size_t i = 0; i < it->size(); ++i) ParseEvent((*it)[i], Index("events", i), clip->length, *clip, issues);
    }
    if (issues.Report(error)) return nullptr;
    // Events may be written in any order, unlike keys, which are refused when out of order. The
    // animator finds its place among them by binary search, so they must be sorted before the clip
    // is handed out.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

// A cached clip is returned without reading the file again, so an edit on disk shows only after
// ClearCache.
std::shared_ptr<const AnimationClip> AnimationClip::Load(const World& world, std::string_view path,
                                                         std::string& error) {
    const std::string file = Content::FilePath(world, path, &error);
    if (file.empty()) return nullptr;
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::string text;
    if (!Content::ReadText(world, path, text, error)) {
        error = "clip " + error;
        return nullptr;
    }
    auto clip = Parse(path, text, error);
    // Failures are not cached: the next call reads and parses the file again.
    if (clip) cache.emplace(file, clip);
    return clip;
}

void AnimationClip::ClearCache() { Cache().clear(); }

}  // namespace engine
