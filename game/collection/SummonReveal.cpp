/*
 * Runs the summon screen as a small state machine. Begin empties the grid and asks the popup queue
 * for the screen, Add lays out one face-down card per prize, and Update turns them over in order
 * of arrival on a timer. `_shown` is both the number of cards turned and the index of the next
 * one, so the timer, the skip and the hints all work from it. Tap either turns over what is left
 * or closes the screen, and Close drops `_busy`, after which Add ignores prizes until the next
 * Begin.
 */
#include "game/collection/SummonReveal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/collection/Invocation.h"
#include "game/collection/ItemReward.h"
#include "game/flow/PopupQueue.h"
#include "game/services/Tr.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Vornik {

namespace {
// Longer than the default `flipSeconds` of 0.12, so with the defaults a card starts to turn while
// the one before it is still finishing.
constexpr float kTurnSeconds = 0.18f;
constexpr float kRarePunch = 0.25f;
constexpr float kRarePunchSeconds = 0.5f;

// Keeps the index inside the five colours: `NONE` (5) becomes 4 and borrows Nightmare's colour and
// name.
int TierIndex(RarityTier t) {
    return std::clamp(static_cast<int>(t), 0, 4);
}
}  // namespace

void SummonReveal::Fields(engine::FieldVisitor& v) {
    v("grid", grid);
    v("cardTemplate", cardTemplate);
    v("bTap", bTap);
    v("skipHint", skipHint);
    v("closeHint", closeHint);
    v("columns", columns);
    v("cardSize", cardSize);
    v("spacing", spacing);
    v("flipSeconds", flipSeconds);
    v("rareMomentSeconds", rareMomentSeconds);
    // The array is exposed as five separate fields. Their order must follow the enum, because Add
    // picks a colour by the tier's value.
    v("tierNormal", tierColors[0]);
    v("tierRare", tierColors[1]);
    v("tierEpic", tierColors[2]);
    v("tierLegendary", tierColors[3]);
    v("tierNightmare", tierColors[4]);
}

void SummonReveal::Wake() {
    VnBehaviour::Wake();
    gameObject()->SetActive(false);
}

void SummonReveal::Start() {
    if (engine::Button* b = bTap.Get()) b->onClick.AddListener(this, [this] { Tap(); });
}

// Clear comes first because it also zeroes `_expected`. `_busy` goes up before the screen is
// granted, so prizes can be added while it is still waiting in the queue. Without a queue the
// screen opens at once.
void SummonReveal::Begin(int count) {
    Clear();
    _expected = std::max(count, 0);
    _busy = true;
    _wait = flipSeconds;
    ShowHints();
    engine::Ref<SummonReveal> self = this;
    if (PopupQueue* q = PopupQueue::Of(*this))
        q->RequestActivation(gameObject(), PopupPriority::SummonReveal, [self] {
            if (SummonReveal* r = self.Get()) r->Tap();
        });
    else
        gameObject()->SetActive(true);
}

void SummonReveal::Add(const ItemReward& prize, RarityTier tier) {
    engine::GameObject* parent = grid.Get();
    if (!_busy || !parent || cardTemplate.IsEmpty()) return;
    engine::GameObject* o = engine::Templates::Instantiate(world(), cardTemplate, parent);
    if (!o) return;
    const int i = static_cast<int>(_cards.size());
    // Rows centred on the grid, filled from the top; the last row is centred on its own cards.
    const int cols = std::max(columns, 1);
    // With 7 prizes in 5 columns there are (7 + 4) / 5 = 2 rows, and the second holds min(5, 7 -
    // 5) = 2 cards. At the default size and spacing those two sit at x = -118 and 118, and the
    // rows at y = 158 and -158.
    const int rows = (std::max(_expected, i + 1) + cols - 1) / cols;
    const int row = i / cols;
    const int inRow = std::min(cols, std::max(_expected, i + 1) - row * cols);
    const float x =
        (static_cast<float>(i % cols) - (static_cast<float>(inRow) - 1) / 2) * (cardSize.x + spacing);
    const float y = ((static_cast<float>(rows) - 1) / 2 - static_cast<float>(row)) * (cardSize.y + spacing);
    if (auto* rect = o->GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition({x, y});
        rect->SetSizeDelta(cardSize);
    }
    const engine::Rgba color = tierColors[static_cast<size_t>(TierIndex(tier))];
    if (auto* frame = o->GetComponent<engine::UiImage>()) frame->color = color;
    // The card copies the look of the prize's own "icon" and "label" children as they are now;
    // later changes to the prize do not reach it.
    const engine::GameObject* source = prize.gameObject();
    if (engine::GameObject* icon = o->Find("icon"))
        if (auto* to = icon->GetComponent<engine::UiImage>())
            if (const engine::GameObject* from = source->Find("icon"))
                if (const auto* img = from->GetComponent<engine::UiImage>()) {
                    to->sprite = img->sprite;
                    to->part = img->part;
                    to->color = img->color;
                }
    if (engine::GameObject* label = o->Find("label"))
        if (auto* to = label->GetComponent<engine::Text>())
            if (const engine::GameObject* from = source->Find("label"))
                if (const auto* text = from->GetComponent<engine::Text>()) to->SetText(text->text());
    if (engine::GameObject* t = o->Find("tier"))
        if (auto* text = t->GetComponent<engine::Text>()) {
            std::string key = "rarity.";
            for (const char* c = kRarityTierNames[TierIndex(tier)]; *c; ++c)
                key += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            text->SetText(Tr(*this, key));
            text->color = color;
        }
    // The card stays hidden until Turn activates it. Its place in `_cards` is its place in the
    // turning order.
    o->SetActive(false);
    _cards.push_back({o, tier});
}

void SummonReveal::Update() {
    if (!_busy) return;
    if (_skipping) {
        // After a skip, prizes still coming turn over as they arrive, quietly.
        while (_shown < static_cast<int>(_cards.size())) Turn(_cards[static_cast<size_t>(_shown)], true);
        ShowHints();
        return;
    }
    // The countdown stands still while no card is ready, so a late prize still waits out what
    // remains of it.
    if (_shown >= static_cast<int>(_cards.size())) return;
    _wait -= world().time.unscaledDeltaTime;
    if (_wait > 0) return;
    Card& card = _cards[static_cast<size_t>(_shown)];
    Turn(card, false);
    // The wait is set afresh, not added to, so a long frame turns one card and not several. By
    // default it is 0.12 s after a Normal card and 0.72 s after a Rare one, which covers the 0.18
    // s turn and the 0.5 s spring.
    _wait = flipSeconds + (card.tier >= RarityTier::Rare ? rareMomentSeconds : 0);
    ShowHints();
}

void SummonReveal::Turn(Card& card, bool quiet) {
    // Counted before the object is checked, so a card whose object is gone is passed over and the
    // loops that call Turn still end.
    ++_shown;
    engine::GameObject* o = card.object.Get();
    if (!o) return;
    o->SetActive(true);
    // A card turns over: it opens from its edge, as a card flipped on a table.
    o->SetLocalScale({0, 1, 1});
    engine::Tween& turn =
        engine::tween::Scale(o, engine::Vec3{1, 1, 1}, kTurnSeconds).SetEase(engine::Ease::OutBack);
    if (quiet) return;
    // A prize of Rare or better springs once it is face up, while the reveal waits on it.
    if (card.tier >= RarityTier::Rare) {
        // The spring starts after the turn because both drive the card's scale. The card may have
        // been destroyed by then, hence the reference.
        engine::Ref<engine::GameObject> ref = o;
        turn.OnComplete([ref] {
            if (engine::GameObject* c = ref.Get())
                engine::tween::PunchScale(c, engine::Vec3{kRarePunch, kRarePunch, 0}, kRarePunchSeconds, 6,
                                          0.5f);
        });
    }
    Cue(Invocation::SummonCue(card.tier));
}

void SummonReveal::Tap() {
    if (!_busy) return;
    const bool everyCardUp = _shown >= static_cast<int>(_cards.size());
    // Closes when all the expected prizes have come and are face up, or on a tap after a skip once
    // the cards that came are up. If 4 of 10 have come and are all up, the first tap starts the
    // skip without a sound and the second closes.
    if ((everyCardUp && static_cast<int>(_cards.size()) >= _expected) || (_skipping && everyCardUp)) {
        Close();
        return;
    }
    // Skipping: the cards that came turn over together, and the best of them is heard once.
    RarityTier best = RarityTier::Normal;
    const bool any = !everyCardUp;
    // The best tier is gathered before the turning loop, because Turn moves `_shown` past these
    // cards. Rare, Epic and Normal left over give one Epic cue.
    for (size_t i = static_cast<size_t>(_shown); i < _cards.size(); ++i)
        best = std::max(best, _cards[i].tier);
    while (_shown < static_cast<int>(_cards.size())) Turn(_cards[static_cast<size_t>(_shown)], true);
    if (any) Cue(Invocation::SummonCue(best));
    _skipping = true;
    ShowHints();
}

void SummonReveal::ShowHints() {
    // A summon of 0 prizes counts as done from the start, so the close hint shows at once.
    const bool done = _shown >= _expected || (_skipping && _shown >= static_cast<int>(_cards.size()));
    if (engine::GameObject* h = skipHint.Get()) h->SetActive(!done);
    if (engine::GameObject* h = closeHint.Get()) h->SetActive(done);
}

void SummonReveal::Close() {
    _busy = false;
    gameObject()->SetActive(false);
    Clear();
}

void SummonReveal::Clear() {
    for (Card& c : _cards)
        if (engine::GameObject* o = c.object.Get()) world().Destroy(o);
    _cards.clear();
    _shown = 0;
    _expected = 0;
    _skipping = false;
}

}  // namespace Vornik
