#pragma once
#include "engine/core/GameObject.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// A panel shown and hidden by activating its object: each menu works in its enable and disable hooks,
// which run inside Display()/Hide().
class AMenu : public VnBehaviour {
public:
    virtual void Display() { gameObject()->SetActive(true); }
    virtual void Hide() { gameObject()->SetActive(false); }
};

}  // namespace Vornik
