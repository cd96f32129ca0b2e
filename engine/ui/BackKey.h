#pragma once
#include "engine/core/World.h"

#include <functional>

namespace engine {

// A phone's back key (Escape on a desktop). The game sets one handler, which closes whatever is on
// top and says whether there was anything to close.
class BackKey : public WorldService {
public:
    explicit BackKey(World&) {}

    std::function<bool()> handler;

    // False when nothing took it: the bare game screen ignores the back key.
    bool Press() { return handler && handler(); }
};

}  // namespace engine
