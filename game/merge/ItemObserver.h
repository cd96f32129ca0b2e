#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <cstdint>
#include <functional>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Vornik {

class Item;

// The selected-item panel: name and description, and what can be done with the piece: sell it for
// gems, throw it away (both asked again in a yes/no popup), or refill a generator for an advert or
// gems.
class ItemObserver : public VnBehaviour {
public:
    engine::Ref<engine::Text> tName;
    engine::Ref<engine::Text> tInfo;
    engine::Ref<engine::GameObject> popupValidate;
    engine::Ref<engine::Button> bYes;
    engine::Ref<engine::Button> bNo;
    engine::Ref<engine::Text> tSell;
    engine::Ref<engine::Button> bSell;
    engine::Ref<engine::Button> bTrash;
    engine::Ref<engine::Button> bRefill_Rewarded;
    int32_t priceGemsRefill = 1500;
    engine::Ref<engine::Button> bRefill_Gems;
    engine::Ref<engine::Text> tRefill_Gems;
    // What the panel shows while an item is selected, and the hint shown instead while none is.
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> emptyHint;

    void Init(Item* item, bool sell, bool trash, std::function<void()> onRefill);
    void ShowRefillButtons();
    void Display();
    void Hide();
    void Sell();
    void Trash();
    void OnYes();
    void OnNo();
    // The back key: a sale or a throw waiting for its yes/no is answered no. False when none is.
    bool CloseDialog();

    Item* shown() const { return _item.Get(); }
    int32_t price() const { return _price; }

    void Wake() override;
    void Update() override;
    void OnTextsChanged() override;
    // The selected piece's name and what it does.
    void WriteTexts();
    void Fields(engine::FieldVisitor& v) override;

private:
    void SetShown(engine::Button* b, bool shown);
    void SetContentShown(bool shown);
    // Unselects and takes the piece off the board.
    void Remove(Item* item);
    // Writes the board now, for a payment that changed it.
    void SaveBoard();

    int32_t _price = 0;
    engine::Ref<Item> _item;
    std::function<void()> _onYes;
    std::function<void()> _onRefill;
};

}  // namespace Vornik
