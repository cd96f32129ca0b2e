#pragma once
#include "engine/core/Ref.h"
#include "game/merge/DropTable.h"
#include "game/merge/IAction.h"
#include "game/merge/Item.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

namespace Vornik {

class Slot;
class EnergyGenerator;
struct ActionSettings;

// A piece that makes pieces: each tap on the selected generator spends one point of the global
// energy and one of its own charges on a random kind from its drop table. Out of charges it
// recharges over `recoverySpeed` seconds of wall-clock time (also while the game is closed), or at
// once for an advert or gems.
class Generator : public IAction {
public:
    explicit Generator(const ActionSettings& settings);

    struct Serialized {
        int32_t energy = 0;
        float time = 0;
        void Fields(engine::FieldVisitor& v) {
            v("energy", energy);
            v("time", time);
        }
    };

    int32_t maxEnergy = 0;
    float recoverySpeed = 0;
    DropTable dropTable;

    int currentEnergy() const { return _currentEnergy; }
    float time() const { return _time; }
    EnergyGenerator* ui() const;

    void Init(Item* owner, const std::string& save) override;
    void OnClick() override;
    void OnSelect() override;
    std::string Serialize() const override;
    void OnDestroy() override;

    void InitFromSave(const std::string& save);
    void GenerateRandomItem(Slot* slot, const std::string& guid);
    void SetMaxEnergy();
    void Tick(float dt);

private:
    void OnSlotChanged(Slot* slot);
    void OnStatusChanged(Item::Status status);
    void Subscribe();
    void Unsubscribe();
    void StartRecharge(float seconds);
    void ShowRefill();

    int32_t _currentEnergy = 0;
    float _time = 0;
    engine::Ref<EnergyGenerator> _ui;
    engine::ListenerId _tick = 0;
    engine::ListenerId _slotListener = 0;
    engine::ListenerId _statusListener = 0;
};

}  // namespace Vornik
