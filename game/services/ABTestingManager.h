#pragma once
#include "game/services/BaseManager.h"
#include "game/services/VnConfig.h"

#include <string>
#include <vector>

namespace Vornik::Toolbelt {

// The player's A/B-test sample. On the first launch the player is put in one of the configuration's
// ABSamples by its share (or in none), and keeps it: it is stored in the services data store.
// Development builds use the configuration's ABForcedSample instead when it is set.
class ABTestingManager : public BaseManager {
public:
    // The sample, "" when none.
    std::string GetPlayerSample();
    bool IsPlayerSample(const std::string& name) { return GetPlayerSample() == name; }

    // The sample for a roll in [0, 1): the samples' shares laid end to end, "" past them.
    static std::string Draw(const std::vector<VnConfig::ABSample>& samples, float roll);
    // What GetPlayerSample answers from the stored sample, the forced one and the build kind.
    static std::string Effective(const std::string& assigned, const std::string& forced,
                                 bool developmentBuild);

    void Wake() override;

private:
    void EnsureAssigned();
    bool _assigned = false;
};

}  // namespace Vornik::Toolbelt
