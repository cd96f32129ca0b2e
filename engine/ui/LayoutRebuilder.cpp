#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

void MarkControllersOn(const GameObject& o, const GameObject* skip) {
    if (&o == skip) return;
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (auto* c = dynamic_cast<LayoutController*>(o.component(i))) c->SetDirty();
}

// Controllers of the subtree, collected with their depth below the root.
void Collect(const GameObject& o, int depth, std::vector<std::pair<int, LayoutController*>>& out) {
    if (!o.activeSelf() || o.IsDestroying()) return;
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (auto* c = dynamic_cast<LayoutController*>(o.component(i)); c && c->IsActiveAndEnabled() && !c->IsDestroying())
            out.push_back({depth, c});
    for (size_t i = 0; i < o.childCount(); ++i) Collect(*o.child(i), depth + 1, out);
}

void Run(LayoutController& c) {
    c.Rebuild();
    c.Rebuilt();
}

}  // namespace

void LayoutRebuilder::MarkForRebuild(const GameObject& object) {
    // Without a UI service there is no controller to mark (and none is made just for this).
    const UiService* ui = object.world().FindService<UiService>();
    if (!ui) return;
    const GameObject* skip = ui->rebuilding();
    MarkControllersOn(object, skip);
    if (object.parent()) MarkControllersOn(*object.parent(), skip);
}

void LayoutRebuilder::ForceRebuild(RectTransform* rect) {
    if (!rect || !rect->gameObject()) return;
    const GameObject& root = *rect->gameObject();
    std::vector<std::pair<int, LayoutController*>> list;
    Collect(root, 0, list);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second->order() < b.second->order();
    });
    for (auto& [depth, c] : list) Run(*c);
    // The element's new size can move it and its siblings in the layouts above.
    for (const GameObject* o = root.parent(); o; o = o->parent()) {
        bool any = false;
        for (int order = 0; order <= 1; ++order)
            for (size_t i = 0; i < o->componentCount(); ++i)
                if (auto* c = dynamic_cast<LayoutController*>(o->component(i));
                    c && c->IsActiveAndEnabled() && c->order() == order) {
                    any = true;
                    Run(*c);
                }
        if (!any) break;
    }
}

}  // namespace engine
