/*
 * Turns controller JSON into shared AnimatorController objects whose names have been resolved to
 * indices. Load looks in a per-file cache, then reads the text and hands it to Parse, which takes
 * parameters, states, the default state and transitions in that order, because later sections look
 * up names in earlier ones. Problems go into one Issues list while parsing carries on, so a single
 * pass can report many mistakes, yet one issue is enough to withhold the controller. CheckContent
 * runs the same loading over whole folders.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/ContentIssues.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <limits>
#include <unordered_map>

namespace engine {
namespace {

using nlohmann::json;

using animcontent::CheckKeys;
using animcontent::Index;
using animcontent::Issues;


bool IsFinite(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// nlohmann can hold unsigned values beyond the int64 range, so those are compared as uint64 before
// anything is read as signed. 2147483647 passes, 2147483648 does not, and a number stored as
// floating point, such as 3.0, is refused.
bool IsInt(const json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    if (!v.is_number_integer()) return false;
    const int64_t i = v.get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

// An optional number field; false (with an issue) when present and not a finite number >= `min`.
bool ReadFloat(const json& obj, const char* key, const std::string& field, float min, float& out, Issues& issues) {
    auto it = obj.find(key);
    // An absent key counts as success and leaves `out` at the default its struct was built with.
    if (it == obj.end()) return true;
    if (!IsFinite(*it) || it->get<double>() < min) {
        issues.Add(field + "." + key, "must be a number of at least " + std::to_string(min));
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadBool(const json& obj, const char* key, const std::string& field, bool& out, Issues& issues) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) {
        issues.Add(field + "." + key, "must be true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

// A required string. The result points into `obj`, so it is valid only while that JSON lives; null
// means the issue is already logged.
const json* StringField(const json& obj, const char* key, const std::string& field, Issues& issues) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string() || it->get<std::string>().empty()) {
        issues.Add(field + "." + key, it == obj.end() ? "is missing" : "must be a non-empty string");
        return nullptr;
    }
    return &*it;
}

bool IsNumeric(AnimatorParameterType t) { return t == AnimatorParameterType::Int || t == AnimatorParameterType::Float; }

// Adds one parameter to `c`, or logs an issue and adds nothing. A refused parameter is then
// unknown to the states and transitions parsed later, which log their own issues for naming it.
void ParseParameter(const json& p, const std::string& field, AnimatorController& c, Issues& issues) {
    if (!p.is_object()) return issues.Add(field, "must be an object");
    CheckKeys(p, {"name", "type", "default"}, field, issues);
    AnimatorParameter param;
    const json* name = StringField(p, "name", field, issues);
    const json* type = StringField(p, "type", field, issues);
    if (!name || !type) return;
    param.name = name->get<std::string>();
    const std::string t = type->get<std::string>();
    if (t == "bool") param.type = AnimatorParameterType::Bool;
    else if (t == "int") param.type = AnimatorParameterType::Int;
    else if (t == "float") param.type = AnimatorParameterType::Float;
    else if (t == "trigger") param.type = AnimatorParameterType::Trigger;
    else return issues.Add(field + ".type", "'" + t + "' is not one of bool, int, float, trigger");
    // The declared type decides what fits: 1.5 suits a float but not an int, while 1 suits both.
    // Without the key the value stays false or 0.
    if (auto d = p.find("default"); d != p.end()) {
        const std::string df = field + ".default";
        switch (param.type) {
        case AnimatorParameterType::Bool:
            if (!d->is_boolean()) return issues.Add(df, "must be true or false for a bool");
            param.boolValue = d->get<bool>();
            break;
        case AnimatorParameterType::Int:
            if (!IsInt(*d)) return issues.Add(df, "must be an integer for an int");
            param.intValue = d->get<int>();
            break;
        case AnimatorParameterType::Float:
            if (!IsFinite(*d)) return issues.Add(df, "must be a finite number for a float");
            param.floatValue = d->get<float>();
            break;
        case AnimatorParameterType::Trigger: return issues.Add(df, "a trigger has no default (it starts unset)");
        }
    }
    // Looked up before the push, so it can only match an earlier parameter. FindParameter returns
    // the first match, so a second one of that name could never be reached.
    if (c.FindParameter(param.name) >= 0) return issues.Add(field + ".name", "'" + param.name + "' is declared twice");
    c.parameters.push_back(std::move(param));
}

// Appends the state even when its fields are bad; only a value that is not an object is dropped.
// `c.parameters` must be complete by now, since indices into it are stored.
void ParseState(const World& world, const json& s, const std::string& field, AnimatorController& c,
                Issues& issues) {
    if (!s.is_object()) return issues.Add(field, "must be an object");
    CheckKeys(s, {"name", "clip", "speed", "loop", "speedParameter", "cycleOffsetParameter"}, field, issues);
    AnimatorState state;
    ReadFloat(s, "speed", field, 0, state.speed, issues);
    ReadBool(s, "loop", field, state.loop, issues);
    for (auto [key, out] : {std::pair{"speedParameter", &state.speedParameter},
                            std::pair{"cycleOffsetParameter", &state.cycleOffsetParameter}}) {
        auto it = s.find(key);
        if (it == s.end()) continue;
        // -1 covers both a non-string and an unknown name; `p < 0` is tested first so that
        // parameters[p] is never indexed with it.
        const int p = it->is_string() ? c.FindParameter(it->get<std::string>()) : -1;
        if (p < 0 || c.parameters[p].type != AnimatorParameterType::Float)
            issues.Add(field + "." + key, "must name a float parameter");
        else
            *out = p;
    }
    const json* name = StringField(s, "name", field, issues);
    const json* clip = StringField(s, "clip", field, issues);
    if (name) {
        state.name = name->get<std::string>();
        // ParseTransition reads 'Any' as the wildcard before it looks for a state, so a state of
        // that name could never be singled out as a source.
        if (state.name == "Any") issues.Add(field + ".name", "'Any' is reserved for transitions from every state");
        else if (c.FindState(state.name) >= 0) issues.Add(field + ".name", "'" + state.name + "' is declared twice");
    }
    if (clip) {
        state.clipPath = clip->get<std::string>();
        std::string error;
        // A failed load leaves a null clip in the state. It never reaches an animator, because the
        // issue makes Parse return null.
        state.clip = AnimationClip::Load(world, state.clipPath, error);
        if (!state.clip) issues.Add(field + ".clip", error);
    }
    // Kept even when broken, so transitions naming it do not pile up follow-on errors.
    c.states.push_back(std::move(state));
}

// Returns true only when the whole condition is usable. On false an issue has been logged and
// `out` may be half filled, so the caller must drop it.
bool ParseCondition(const json& j, const std::string& field, const AnimatorController& c, AnimatorCondition& out,
                    Issues& issues) {
    if (!j.is_object()) {
        issues.Add(field, "must be an object");
        return false;
    }
    CheckKeys(j, {"parameter", "mode", "threshold"}, field, issues);
    const json* name = StringField(j, "parameter", field, issues);
    const json* mode = StringField(j, "mode", field, issues);
    if (!name || !mode) return false;
    out.parameter = c.FindParameter(name->get<std::string>());
    if (out.parameter < 0) {
        issues.Add(field + ".parameter", "'" + name->get<std::string>() + "' is not a parameter");
        return false;
    }
    const AnimatorParameter& p = c.parameters[out.parameter];
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},   {"Greater", ConditionMode::Greater},
        {"Less", ConditionMode::Less},       {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual},
    };
    const std::string m = mode->get<std::string>();
    auto found = std::find_if(std::begin(kModes), std::end(kModes), [&](auto& e) { return m == e.first; });
    if (found == std::end(kModes)) {
        issues.Add(field + ".mode", "'" + m + "' is not one of If, IfNot, Greater, Less, Equals, NotEqual");
        return false;
    }
    out.mode = found->second;
    const bool flagMode = out.mode == ConditionMode::If || out.mode == ConditionMode::IfNot;
    // Equal values mean a mismatch: If on a float gives true == true and Greater on a bool gives
    // false == false, both refused. If on a trigger gives true == false and passes.
    if (flagMode == IsNumeric(p.type)) {
        issues.Add(field + ".mode", std::string("'") + m + "' does not apply to the " +
                                        AnimatorParameterTypeName(p.type) + " '" + p.name + "'");
        return false;
    }
    auto th = j.find("threshold");
    if (flagMode) {
        if (th != j.end()) {
            issues.Add(field + ".threshold", "If and IfNot take no threshold");
            return false;
        }
        return true;
    }
    if (th == j.end() || !IsFinite(*th)) {
        issues.Add(field + ".threshold", "must be a number");
        return false;
    }
    // Only equality needs a whole number. An int never equals 2.5, so Equals could not hold and
    // NotEqual would hold on every test, whereas Greater with 2.5 works and first holds at 3.
    const bool exactInt = out.mode == ConditionMode::Equals || out.mode == ConditionMode::NotEqual;
    if (p.type == AnimatorParameterType::Int && exactInt && !IsInt(*th)) {
        issues.Add(field + ".threshold", "must be an integer to compare with the int '" + p.name + "'");
        return false;
    }
    out.threshold = th->get<double>();
    return true;
}

// Failures are gathered in `ok` instead of returning at the first one, so several bad fields are
// reported together, and the transition is appended only if `ok` is still true at the end.
void ParseTransition(const json& t, const std::string& field, AnimatorController& c, Issues& issues) {
    if (!t.is_object()) return issues.Add(field, "must be an object");
    CheckKeys(t, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"}, field,
              issues);
    AnimatorTransition tr;
    bool ok = true;
    if (const json* from = StringField(t, "from", field, issues)) {
        const std::string f = from->get<std::string>();
        // kAny and FindState's not-found result are both -1, so the index alone cannot tell the
        // wildcard from a misspelt name. The next test therefore compares the text too.
        tr.from = f == "Any" ? AnimatorTransition::kAny : c.FindState(f);
        if (f != "Any" && tr.from < 0) {
            issues.Add(field + ".from", "'" + f + "' is not a state (nor \"Any\")");
            ok = false;
        }
    } else {
        ok = false;
    }
    if (const json* to = StringField(t, "to", field, issues)) {
        tr.to = c.FindState(to->get<std::string>());
        if (tr.to < 0) {
            issues.Add(field + ".to", "'" + to->get<std::string>() + "' is not a state");
            ok = false;
        }
    } else {
        ok = false;
    }
    // The reader stands to the left of && so that it runs even when `ok` is already false. The
    // other way round, short-circuiting would skip it and its issue would go unreported.
    ok = ReadBool(t, "hasExitTime", field, tr.hasExitTime, issues) && ok;
    ok = ReadFloat(t, "exitTime", field, 0, tr.exitTime, issues) && ok;
    ok = ReadFloat(t, "duration", field, 0, tr.duration, issues) && ok;
    ok = ReadBool(t, "canTransitionToSelf", field, tr.canTransitionToSelf, issues) && ok;
    if (t.contains("exitTime") && !tr.hasExitTime) {
        issues.Add(field + ".exitTime", "is set but hasExitTime is not true");
        ok = false;
    }
    // A missing or unknown source also leaves `from` at -1, so it does not draw a second issue
    // here.
    if (t.contains("canTransitionToSelf") && tr.from != AnimatorTransition::kAny) {
        issues.Add(field + ".canTransitionToSelf", "only applies to transitions from \"Any\"");
        ok = false;
    }
    if (auto it = t.find("conditions"); it != t.end()) {
        if (!it->is_array()) {
            issues.Add(field + ".conditions", "must be an array");
            ok = false;
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                AnimatorCondition cond;
                // A bad condition must fail the whole transition: dropping just that condition
                // would let the transition be taken more easily than the file says. The loop goes
                // on so later conditions are checked too.
                if (ParseCondition((*it)[i], Index(field + ".conditions", i), c, cond, issues))
                    tr.conditions.push_back(cond);
                else
                    ok = false;
            }
        }
    }
    // Without either, the transition would be taken on every single step.
    if (ok && tr.conditions.empty() && !tr.hasExitTime) {
        issues.Add(field, "needs conditions or an exit time");
        ok = false;
    }
    if (ok) c.transitions.push_back(std::move(tr));
}

std::shared_ptr<const AnimatorController> Parse(const World& world, std::string_view path, std::string_view text,
                                                std::string& error) {
    Issues issues{std::string(path) + ".json", {}};
    const std::optional<json> parsed = animcontent::ParseObject(text, issues, "a controller", error);
    if (!parsed) return nullptr;
    const json& root = *parsed;
    auto c = std::make_shared<AnimatorController>();
    c->path = std::string(path);
    CheckKeys(root, {"parameters", "states", "defaultState", "transitions"}, "", issues);
    if (auto it = root.find("parameters"); it != root.end()) {
        if (!it->is_array()) issues.Add("parameters", "must be an array");
        else
            for (size_t i = 0; i < it->size(); ++i) ParseParameter((*it)[i], Index("parameters", i), *c, issues);
    }
    // Parameters and transitions may be left out, but one state is required: without a
    // defaultState key the index stays 0, the first state in the file, which has to exist.
    if (auto it = root.find("states"); it == root.end() || !it->is_array() || it->empty()) {
        issues.Add("states", "must be a non-empty array");
    } else {
        for (size_t i = 0; i < it->size(); ++i) ParseState(world, (*it)[i], Index("states", i), *c, issues);
    }
    if (auto it = root.find("defaultState"); it != root.end()) {
        c->defaultState = it->is_string() ? c->FindState(it->get<std::string>()) : -1;
        if (c->defaultState < 0) issues.Add("defaultState", "must name a state");
    }
    if (auto it = root.find("transitions"); it != root.end()) {
        if (!it->is_array()) issues.Add("transitions", "must be an array");
        else
            for (size_t i = 0; i < it->size(); ++i) ParseTransition((*it)[i], Index("transitions", i), *c, issues);
    }
    if (issues.Report(error)) return nullptr;
    return c;
}

std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

}  // namespace

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// During parsing this sees only the states appended so far, which is how ParseState detects
// duplicates. Transitions store the returned index, so the order of `states` must not change
// afterwards.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// A file parsed successfully is not read again until ClearCache. Failures are not cached, so a
// broken file is read and parsed anew on the next call.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const World& world, std::string_view path,
                                                                   std::string& error) {
    const std::string file = Content::FilePath(world, path, &error);
    if (file.empty()) return nullptr;
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::string text;
    if (!Content::ReadText(world, path, text, error)) {
        error = "animator controller " + error;
        return nullptr;
    }
    auto c = Parse(world, path, text, error);
    if (c) cache.emplace(file, c);
    return c;
}

// Animators holding a controller keep it alive through their shared_ptr; only later calls to Load
// parse afresh.
void AnimatorController::ClearCache() { Cache().clear(); }

bool AnimatorController::CheckContent(const World& world, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    // The result is judged against this size, so errors the caller already had in the list do not
    // make the check fail.
    const size_t before = errors.size();
    const fs::path root = world.contentRoot();
    for (const char* folder : {"Animators", "Clips"}) {
        std::vector<std::string> paths;
        std::error_code ec;
        // A missing folder sets `ec`, which ends the loop before its first pass, so it counts as
        // empty.
        for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json")
                paths.push_back(fs::relative(it->path(), root).replace_extension("").generic_string());
        // Directory iteration order is unspecified; sorting keeps the errors in the same order
        // from run to run.
        std::sort(paths.begin(), paths.end());
        for (const std::string& path : paths) {
            std::string error;
            const bool ok = std::string_view(folder) == "Animators" ? Load(world, path, error) != nullptr
                                             : AnimationClip::Load(world, path, error) != nullptr;
            if (ok) continue;
            // One error text may span several lines; each becomes its own entry in `errors`.
            std::istringstream lines(error);
            for (std::string line; std::getline(lines, line);) errors.push_back(line);
        }
    }
    return errors.size() == before;
}

}  // namespace engine
