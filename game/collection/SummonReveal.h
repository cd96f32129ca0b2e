#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "game/collection/RarityTier.h"
#include "game/framework/VnBehaviour.h"

#include <array>
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Vornik {

class ItemReward;

// The prizes of a summon, shown together: a full-screen grid of cards that turn over one after the
// other, each framed in its tier's colour with that tier's sound. A prize of Rare or better holds the
// screen for a moment of its own. A tap skips to the end; once every card is up, a tap closes it.
// While it is open or waiting its turn, the summon buttons take no more purchases.
//
// It only shows: the prizes themselves are the ItemRewards the summon made, which pay themselves as
// before underneath it.
class SummonReveal : public VnBehaviour {
public:
    engine::Ref<engine::GameObject> grid;
    engine::TemplateRef cardTemplate;
    engine::Ref<engine::Button> bTap;
    // Shown while cards are still turning over, and once they are all up.
    engine::Ref<engine::GameObject> skipHint;
    engine::Ref<engine::GameObject> closeHint;
    int columns = 5;
    engine::Vec2 cardSize{220, 300};
    float spacing = 16;
    // Seconds between two cards turning over, and the extra pause after one of Rare or better.
    float flipSeconds = 0.12f;
    float rareMomentSeconds = 0.6f;
    // Frame colours by tier, Normal first.
    std::array<engine::Rgba, 5> tierColors{
        engine::Rgba{0.62f, 0.66f, 0.74f, 1}, engine::Rgba{0.3f, 0.64f, 1, 1},
        engine::Rgba{0.7f, 0.36f, 1, 1}, engine::Rgba{1, 0.69f, 0.18f, 1}, engine::Rgba{1, 0.23f, 0.23f, 1}};

    // A summon of `count` prizes starts: the screen is asked for and emptied.
    void Begin(int count);
    // One prize of the running summon, drawn from `tier`.
    void Add(const ItemReward& prize, RarityTier tier);
    // Open, or waiting for the screen: the summon buttons stay locked.
    bool busy() const { return _busy; }
    int cardsShown() const { return _shown; }
    int cardCount() const { return static_cast<int>(_cards.size()); }
    // Skips to the end, or closes once every card is up.
    void Tap();

    void Wake() override;
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    struct Card {
        engine::Ref<engine::GameObject> object;
        RarityTier tier = RarityTier::Normal;
    };
    void Turn(Card& card, bool quiet);
    void Clear();
    void ShowHints();
    void Close();

    std::vector<Card> _cards;
    int _expected = 0;
    int _shown = 0;
    float _wait = 0;
    bool _busy = false;
    bool _skipping = false;
};

}  // namespace Vornik
