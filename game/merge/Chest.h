#pragma once
#include "game/merge/IAction.h"

#include <string>
#include <vector>

namespace Vornik {

class Slot;
struct ActionSettings;

// A box of fixed contents: each tap on the selected chest lets out the next kind into a free
// cell, for free; the chest goes with its last one. Each chest keeps its own list (its save).
class Chest : public Focus {
public:
    explicit Chest(const ActionSettings& settings);

    std::vector<std::string> items;  // guids, front first

    void Init(Item* owner, const std::string& save) override;
    void OnClick() override;
    std::string Serialize() const override;
    void InitFromSave(const std::string& save);
    void GenerateItem(Slot* slot, const std::string& guid);
};

}  // namespace Vornik
