/*
 * Polls the data manager every frame and shows the banner exactly while writes are failing;
 * without a data manager it stays hidden.
 */
#include "game/flow/SaveWarning.h"

#include "engine/core/GameObject.h"
#include "game/framework/DataManager.h"

namespace Vornik {

void SaveWarning::Start() {
    Show(false);
}

void SaveWarning::Update() {
    const DataManager* d = dataManager();
    Show(d && d->WritesFailing());
}

void SaveWarning::Show(bool failing) {
    // Switches only on a change, since Update calls this every frame.
    if (engine::GameObject* b = banner.Get(); b && b->activeSelf() != failing) b->SetActive(failing);
}

}  // namespace Vornik
