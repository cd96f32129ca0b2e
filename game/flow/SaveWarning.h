#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class GameObject;
}

namespace Vornik {

// A banner shown while the save store refuses writes (a full or read-only disk): the game goes on
// from memory, but what the player earns would be lost with it, and they should know before playing
// on. It goes away by itself once a retried write gets through.
class SaveWarning : public VnBehaviour {
public:
    engine::Ref<engine::GameObject> banner;

    void Fields(engine::FieldVisitor& v) override { v("banner", banner); }
    void Start() override;
    void Update() override;

private:
    void Show(bool failing);
};

}  // namespace Vornik
