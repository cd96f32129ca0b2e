#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class GameObject;
class UiImage;
}  // namespace engine

namespace Vornik {

// The little badge on a generator: a bobbing bolt while it has charges, a refill clock with a
// filling bar while it recharges.
class EnergyGenerator : public VnBehaviour {
public:
    engine::Ref<engine::GameObject> energy;
    engine::Ref<engine::GameObject> refill;
    engine::Ref<engine::UiImage> iIcon;
    engine::Ref<engine::UiImage> iFill;

    void Display();
    void Hide();
    void HasEnergy();
    void Depleted();

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
