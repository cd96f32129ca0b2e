/*
 * Writes the merge board into the reply under `merge`: first the energy pool, then the board's
 * condition, then one entry per piece. The energy pool and the controller are separate singletons,
 * so either can be missing alone; without a grid `open` and `built` are false and the cell counts
 * and items are left out.
 */
#include "app/DriverMerge.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/merge/Chest.h"
#include "game/merge/Energy.h"
#include "game/merge/Generator.h"
#include "game/merge/Item.h"
#include "game/merge/MergeController.h"
#include "game/merge/MergeGrid.h"
#include "game/merge/Slot.h"

#include <nlohmann/json.hpp>

namespace vornikapp {

namespace {
// An inactive object gives null, so a tool gets no place to aim at while the board is closed.
nlohmann::json RectOf(engine::GameObject* o) {
    auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || !o->activeInHierarchy()) return nullptr;
    const engine::Rect r = rt->ScreenRect();
    return {r.x, r.y, r.w, r.h};
}
}  // namespace

void AddMergeState(engine::World&, nlohmann::json& reply) {
    nlohmann::json m;
    if (const Vornik::Energy* e = Vornik::Energy::Instance()) {
        m["energy"] = e->amount();
        m["energyTimer"] = e->timer();
    }
    Vornik::MergeController* c = Vornik::MergeController::Instance();
    Vornik::MergeGrid* grid = c ? c->mergeGrid.Get() : nullptr;
    m["open"] = grid && grid->gameObject()->activeInHierarchy();
    m["built"] = grid && grid->built();
    m["selected"] = c && c->selected ? nlohmann::json(c->selected->guid) : nlohmann::json(nullptr);
    if (grid) {
        int free = 0;
        for (Vornik::Slot* s : grid->slots()) free += s->empty();
        m["cells"] = grid->slots().size();
        m["freeCells"] = free;
        nlohmann::json items = nlohmann::json::array();
        for (Vornik::Item* i : grid->items()) {
            nlohmann::json j;
            j["guid"] = i->guid;
            j["status"] = Vornik::Item::kStatusNames[static_cast<int>(i->status())];
            // -1 marks a piece that sits in no slot; its rect is then null, since the rect is the
            // slot's and not the piece's own.
            j["cell"] = i->slot() ? i->slot()->Index() : -1;
            j["rect"] = RectOf(i->slot() ? i->slot()->gameObject() : nullptr);
            // A piece without an action, or with some other kind of action, fails both casts and
            // just lacks these extra fields.
            if (auto* g = dynamic_cast<Vornik::Generator*>(i->action.get())) {
                j["charges"] = g->currentEnergy();
                j["recharge"] = g->time();
            }
            if (auto* ch = dynamic_cast<Vornik::Chest*>(i->action.get())) j["inside"] = ch->items;
            items.push_back(std::move(j));
        }
        m["items"] = std::move(items);
    }
    reply["merge"] = std::move(m);
}

}  // namespace vornikapp
