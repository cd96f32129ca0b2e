/*
 * Keeps one Stat per type in a map and routes each modifier to the stat it names, creating that
 * stat when absent. Reads go through GetStat or ValueOr, which tell an absent stat from one that
 * is present but has no modifiers.
 */
#include "game/progression/StatsManager.h"

#include "engine/core/Log.h"

#include <iterator>

namespace Vornik {

namespace {

const char* StatTypeName(StatType type) {
    const int i = static_cast<int>(type);
    constexpr int n = static_cast<int>(std::size(kStatTypeNames));
    // The range check keeps a number outside the enumeration from indexing past the name table.
    return i >= 0 && i < n ? kStatTypeNames[i] : "Unknown";
}

}  // namespace

bool StatsManager::ContainsStatType(StatType type) const {
    return _statDict.count(type) != 0;
}

Stat* StatsManager::GetStat(StatType type) {
    auto it = _statDict.find(type);
    return it == _statDict.end() ? nullptr : &it->second;
}

const Stat* StatsManager::GetStat(StatType type) const {
    auto it = _statDict.find(type);
    return it == _statDict.end() ? nullptr : &it->second;
}

void StatsManager::AddStat(const Stat* newStat) {
    if (!newStat) {
        engine::Log::Error("newStat is null");
        return;
    }
    if (ContainsStatType(newStat->type)) {
        engine::Log::Warn("StatDict already contains a stat with type {}", StatTypeName(newStat->type));
        return;
    }
    // The map holds a copy, modifiers included, so later changes to the caller's stat do not reach
    // it.
    _statDict.emplace(newStat->type, *newStat);
}

void StatsManager::AddModifier(const Modifier* mod) {
    if (!mod) {
        engine::Log::Error("mod is null");
        return;
    }
    if (!ContainsStatType(mod->statTypeModified)) {
        const Stat created(mod->statTypeModified);
        AddStat(&created);
    }
    // Not null here: the block above adds the type when it is missing.
    GetStat(mod->statTypeModified)->AddModifier(mod);
}

void StatsManager::ClearAllModifiers() {
    for (auto& [type, stat] : _statDict) stat.ClearAllModifiers();
}

float StatsManager::ValueOr(StatType type, float fallback) const {
    const Stat* s = GetStat(type);
    // An emptied multiplier stat still returns its base of 1; the fallback applies only when there
    // is no entry.
    return s ? s->value() : fallback;
}

}  // namespace Vornik
