/*
 * Puts the player in a test sample once and answers from the stored result afterwards. Both Wake
 * and GetPlayerSample go through EnsureAssigned, so a question asked before Wake still finds a
 * sample drawn, provided the services manager and its data store exist.
 */
#include "game/services/ABTestingManager.h"

#include "engine/core/World.h"
#include "game/services/DevelopmentBuild.h"
#include "game/services/ToolbeltLog.h"
#include "game/services/VnDataManager.h"
#include "game/services/VnManager.h"

namespace Vornik::Toolbelt {

std::string ABTestingManager::Draw(const std::vector<VnConfig::ABSample>& samples, float roll) {
    float edge = 0;
    for (const auto& s : samples) {
        // Shares of 20 and 30 put the edges at 0.2 and 0.5: a roll of 0.35 gives the second
        // sample, 0.7 gives none.
        edge += s.percent / 100.0f;
        if (roll < edge) return s.name;
    }
    return "";
}

std::string ABTestingManager::Effective(const std::string& assigned, const std::string& forced,
                                        bool developmentBuild) {
    return developmentBuild && !forced.empty() ? forced : assigned;
}

void ABTestingManager::Wake() {
    BaseManager::Wake();
    EnsureAssigned();
}

void ABTestingManager::EnsureAssigned() {
    if (_assigned) return;
    VnManager* m = vnManager();
    VnDataManager* d = m ? m->dataManager() : nullptr;
    // Leaves before _assigned is set, so a later call tries again once the store is there.
    if (!m || !d) return;
    _assigned = true;
    // The key counts even when it records no sample; a player left out of the tests is not rolled
    // again.
    if (d->HasKey(VnDataManager::AB_SAMPLE)) return;
    // The roll is drawn only when there is something to draw, so a configuration without tests
    // leaves the seeded random sequence of the game untouched.
    std::string sample;
    // The roll stops short of 1, so shares adding up to 100 still catch it when the summed edge
    // rounds to slightly less.
    if (!m->vnConfig.ABSamples.empty())
        sample = Draw(m->vnConfig.ABSamples, world().random().Range(0.0f, 0.9999f));
    d->SetString(VnDataManager::AB_SAMPLE, sample);
    if (m->vnConfig.ABDebugLog) ToolbeltLog("ABTesting : sample '" + sample + "'");
}

std::string ABTestingManager::GetPlayerSample() {
    EnsureAssigned();
    VnManager* m = vnManager();
    VnDataManager* d = m ? m->dataManager() : nullptr;
    const std::string assigned = d ? d->GetString(VnDataManager::AB_SAMPLE) : "";
    return Effective(assigned, m ? m->vnConfig.ABForcedSample : "", kDevelopmentBuild);
}

}  // namespace Vornik::Toolbelt
