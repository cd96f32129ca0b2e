#include "game/services/VnManager.h"

#include "engine/core/World.h"

namespace Vornik::Toolbelt {

void VnManager::Wake() {
    if (instance && instance.Get() != this) {
        world().Destroy(this);
        return;
    }
    instance = this;
    VnBehaviour::Wake();
}

void VnManager::OnGameStarted(int level) { (void)level; }
void VnManager::OnGameFinished(bool levelComplete, int score) {
    (void)levelComplete;
    (void)score;
}

}  // namespace Vornik::Toolbelt
