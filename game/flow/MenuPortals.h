#pragma once
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <vector>

namespace Vornik {

class Invocation;

// The summoning panel: it gathers the summon buttons found on its object and below.
class MenuPortals : public VnBehaviour {
public:
    std::vector<engine::Ref<Invocation>> invocations;

    void Start() override;
};

}  // namespace Vornik
