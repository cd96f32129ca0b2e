#pragma once
#include "game/framework/VnBehaviour.h"

#include <string>

namespace Vornik {

// Base of the resource catalogues: loads authored content by path.
class AResourcesManager : public VnBehaviour {
public:
    // Asks to release loaded resources no longer referenced, on the next frame.
    void UnloadUnusedAssets() { _needUnload = true; }
    void Update() override;

protected:
    bool _needUnload = false;
};

}  // namespace Vornik
