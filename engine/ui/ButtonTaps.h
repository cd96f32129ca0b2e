#pragma once
#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace engine {

// Every tap the player makes on a button, heard in one place: the game answers taps with a sound
// without each button having to ask. The flag says whether the button took the tap (false: it was
// locked). Clicks made in code (Button::Click) are not taps.
class ButtonTaps : public WorldService {
public:
    explicit ButtonTaps(World&) {}

    Event<bool> onTap;
};

}  // namespace engine
