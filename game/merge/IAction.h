#pragma once
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace Vornik {

class Item;
struct ActionSettings;

// What an item does on the board. Behaviours are plain objects owned by their item, not components;
// they reach the board through MergeController's instance and get frame ticks from ActionUtils.
class IAction {
public:
    virtual ~IAction() = default;

    // A fresh behaviour for the kind's template, or null when the kind has none (empty type). An
    // unknown type is logged and gives none, so a content typo cannot crash the board.
    static std::unique_ptr<IAction> Create(const ActionSettings& settings);

    // `save` is what Serialize returned last time (may be empty: a new item).
    virtual void Init(Item* owner, const std::string& save);
    virtual std::string Serialize() const { return {}; }
    // The owning item is going away, or a merge replaces this behaviour.
    virtual void OnDestroy() {}
    // The selected item was tapped again.
    virtual void OnClick() = 0;
    // The item became the selection: fills the selected-item panel.
    virtual void OnSelect() = 0;

    Item* item() const { return _item.Get(); }

protected:
    engine::Ref<Item> _item;
};

// A plain piece: selecting it shows its name with the sell button (price above 0) or the trash
// button; tapping it again does nothing.
class Focus : public IAction {
public:
    void OnClick() override {}
    void OnSelect() override;
};

}  // namespace Vornik
