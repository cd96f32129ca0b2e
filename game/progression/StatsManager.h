#pragma once
#include "game/framework/VnBehaviour.h"
#include "game/progression/Stat.h"

#include <map>

namespace Vornik {

// The hero's stats, one per type, made on first use. Only the hero carries one (the main character
// adds it to itself when it wakes). Stats are not saved: the saved skin is equipped again at start.
class StatsManager : public VnBehaviour {
public:
    bool ContainsStatType(StatType type) const;
    // Null when there is no stat of that type; callers then use their own default.
    Stat* GetStat(StatType type);
    const Stat* GetStat(StatType type) const;
    // Null is logged; a type already present is refused with a warning.
    void AddStat(const Stat* newStat);
    // Adds to the stat of the modifier's type, creating that stat first when absent.
    void AddModifier(const Modifier* mod);
    void AddModifier(const Modifier& mod) { AddModifier(&mod); }
    // Empties every stat; the stats stay, so their values fall back to their bases.
    void ClearAllModifiers();

    // The stat's value, or `fallback` when the stat is absent.
    float ValueOr(StatType type, float fallback) const;

    std::map<StatType, Stat>& StatDict() { return _statDict; }

private:
    // std::map keeps the addresses of its stats stable, so GetStat's pointers survive later additions.
    std::map<StatType, Stat> _statDict;
};

}  // namespace Vornik
