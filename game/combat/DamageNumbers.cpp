#include "game/combat/DamageNumbers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/combat/PopUp_DamageTaken.h"

namespace Vornik {

namespace {

// Still the life it was taken for, and not yet faded out.
bool Current(const engine::Ref<PopUp_DamageTaken>& ref, uint32_t life, PopUp_DamageTaken*& out) {
    out = ref.Get();
    return out && !out->IsDestroying() && out->life() == life && out->onScreen();
}

}  // namespace

PopUp_DamageTaken* DamageNumbers::Take(const engine::TemplateRef& kind, engine::GameObject& parent,
                                       engine::Vec3 position) {
    Kind& k = _kinds[kind.path];
    PopUp_DamageTaken* p = k.onScreen >= kMaxOnScreen ? Oldest(k) : nullptr;
    if (p) {
        p->_onScreen = false;
        --k.onScreen;
    }
    while (!p && !k.free.empty()) {
        p = k.free.back().Get();
        k.free.pop_back();
        if (p && p->IsDestroying()) p = nullptr;
    }
    if (!p) {
        engine::GameObject* o = engine::Templates::Instantiate(_world, kind, &parent);
        p = o ? o->GetComponent<PopUp_DamageTaken>() : nullptr;
        if (!p) return nullptr;
        p->JoinPool(*this, kind.path);
    }
    engine::GameObject* go = p->gameObject();
    if (go->parent() != &parent) go->SetParent(&parent);
    p->Rearm();
    go->SetActive(true);
    go->SetPosition(position);
    p->_onScreen = true;
    ++k.onScreen;
    k.live.push_back({p, p->_life});
    _waiting.push_back({p, p->_life});
    return p;
}

PopUp_DamageTaken* DamageNumbers::Oldest(Kind& k) {
    while (!k.live.empty()) {
        const Entry e = k.live.front();
        k.live.pop_front();
        if (PopUp_DamageTaken * p; Current(e.popUp, e.life, p)) return p;
    }
    return nullptr;
}

void DamageNumbers::Release(PopUp_DamageTaken& popUp, bool destroyed) {
    auto it = _kinds.find(popUp._kind);
    if (it == _kinds.end()) return;
    Kind& k = it->second;
    if (popUp._onScreen) {
        popUp._onScreen = false;
        --k.onScreen;
        if (!destroyed) {
            popUp.gameObject()->SetActive(false);
            k.free.emplace_back(&popUp);
        }
    }
    // Numbers fade in the order they came, so the faded ones gather at the front.
    while (!k.live.empty()) {
        PopUp_DamageTaken* p;
        if (Current(k.live.front().popUp, k.live.front().life, p)) break;
        k.live.pop_front();
    }
}

size_t DamageNumbers::OnScreen(const engine::TemplateRef& kind) const {
    auto it = _kinds.find(kind.path);
    return it == _kinds.end() ? 0 : it->second.onScreen;
}

void DamageNumbers::EarlyUpdate(engine::World& world) {
    if (_waiting.empty()) return;
    _starting.swap(_waiting);
    for (const Entry& w : _starting) {
        PopUp_DamageTaken* p = w.popUp.Get();
        // What a newly built number's first frame would skip: gone, or on a hidden chunk.
        if (!p || p->IsDestroying() || !p->IsActiveAndEnabled()) continue;
        if (p->_life == w.life) {
            p->FirstFrame();
        } else {
            // Taken again for a newer hit before it ever showed: the tilt it would have drawn is
            // still drawn, so the fight's random draws (critical hits among them) do not depend on
            // the cap.
            PopUp_DamageTaken::DrawTilt(world);
        }
    }
    _starting.clear();
}

}  // namespace Vornik
