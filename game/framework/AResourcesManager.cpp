#include "game/framework/AResourcesManager.h"

namespace Vornik {

void AResourcesManager::Update() {
    // Parsed templates are small and shared; releasing them only costs a reload, so nothing to do
    // beyond clearing the request.
    _needUnload = false;
}

}  // namespace Vornik
