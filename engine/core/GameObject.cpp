/*
 * Runs the scene tree: active state, world-space placement, sibling order, lookup and attached
 * components. Two cached results depend on the parent: the active state, pushed down at once by
 * RefreshActiveInHierarchy, and the world matrix, marked stale when something moves and rebuilt by
 * ComputeWorld on the next read. Where a change flips the active state, the tree is altered first
 * and the world runs the hooks afterwards.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components go with their object; nothing else owns them.
    _children.clear();
    _components.clear();
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached state, so a parent must be refreshed before its children. A root
    // counts as active only once attached to the world.
    const bool now = _activeSelf && (_parent ? _parent->_activeInHierarchy : _attached);
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    for (auto& ch : _children) ch->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool was = _activeInHierarchy;
    _activeSelf = active;
    // The whole subtree reads its new state before the first hook runs, so a hook that looks
    // anywhere below sees the same answer a walk up the parents would give.
    RefreshActiveInHierarchy();
    _world->NoteSceneChange();
    const bool now = _activeInHierarchy;
    // Flipping the flag under an inactive parent changes nothing in the hierarchy, so no hook
    // runs.
    if (was == now) return;
    if (now)
        _world->ActivateTree(*this);
    else
        _world->DeactivateTree(*this);
}

void GameObject::ComputeWorld() const {
    // The local matrix: scale, then the z rotation, then the position. Composing matrices, rather
    // than adding angles and multiplying scales, keeps a turned child of a mirrored parent (a
    // fighter facing left raising an arm) where it is drawn.
    const Transform& t = _transform;
    const float r = t.localEulerAngles.z * kDegToRad;
    // Most objects are not turned: skip the trigonometry, to the same bits (sin keeps zero's sign).
    const float cs = r == 0 ? 1.0f : std::cos(r), sn = r == 0 ? r : std::sin(r);
    // (la, lb) is where the local x axis lands and (lc, ld) the y axis. With z = 90 and scale (2,
    // 1) they are (0, 2) and (-1, 0): x points up at double length.
    const float la = cs * t.localScale.x, lb = sn * t.localScale.x;
    const float lc = -sn * t.localScale.y, ld = cs * t.localScale.y;
    const Vec3 lp = t.localPosition;
    WorldCache& m = _worldCache;
    if (!_parent) {
        m.a = la;
        m.b = lb;
        m.c = lc;
        m.d = ld;
        m.tx = lp.x;
        m.ty = lp.y;
        m.z = lp.z;
        m.zScale = t.localScale.z;
        m.lossyScale = t.localScale;
    } else {
        // Cached() validates the ancestors first, so a valid object never sits below a stale one.
        // WorldMoved relies on this when it stops at a stale object.
        const WorldCache& p = _parent->Cached();
        m.a = p.a * la + p.c * lb;
        m.b = p.b * la + p.d * lb;
        m.c = p.a * lc + p.c * ld;
        m.d = p.b * lc + p.d * ld;
        m.tx = p.a * lp.x + p.c * lp.y + p.tx;
        m.ty = p.b * lp.x + p.d * lp.y + p.ty;
        m.z = p.z + p.zScale * lp.z;
        m.zScale = p.zScale * t.localScale.z;
        m.lossyScale = t.localScale.Scaled(p.lossyScale);
    }
    _worldValid = true;
}

void GameObject::WorldMovedBelow() {
    _worldValid = false;
    for (auto& ch : _children) ch->WorldMoved();
}

Vec3 GameObject::WorldCache::Apply(Vec3 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, z + zScale * p.z};
}

Vec3 GameObject::WorldCache::ApplyInverse(Vec3 p) const {
    // Inverts the 2x2 part after removing the translation: with a = 2, d = 4, b = c = 0 and tx =
    // 10, world x 14 gives 4 * 4 / 8 = 2. A zero scale leaves nothing to invert, so that part
    // comes back as 0 instead of a division by zero.
    const float det = a * d - b * c;
    const float x = p.x - tx, y = p.y - ty;
    if (det == 0) return {0, 0, zScale != 0 ? (p.z - z) / zScale : 0};
    return {(d * x - c * y) / det, (-b * x + a * y) / det, zScale != 0 ? (p.z - z) / zScale : 0};
}

Vec3 GameObject::position() const {
    if (!_parent) return _transform.localPosition;
    // Uses the parent's matrix only, so reading the position of an object that just moved doesn't
    // rebuild its own.
    return _parent->Cached().Apply(_transform.localPosition);
}

void GameObject::SetPosition(Vec3 world) {
    SetLocalPosition(_parent ? _parent->Cached().ApplyInverse(world) : world);
}

Vec3 GameObject::lossyScale() const {
    return Cached().lossyScale;
}

float GameObject::worldRotationZ() const {
    const WorldCache& m = Cached();
    // The angle of the object's x axis on screen (a mirrored parent turns it by half a turn).
    return std::atan2(m.b, m.a) / kDegToRad;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    return Cached().Apply(local);
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    return Cached().ApplyInverse(world);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == _parent) return;
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle
    // Position and active state are read before Detach, while the old parent still determines
    // them.
    const Vec3 worldPos = position();
    const bool was = activeInHierarchy();
    std::unique_ptr<GameObject> self = _world->Detach(*this);
    _world->Adopt(std::move(self), parent);
    // Only the position is kept; rotation and scale follow the new parent. This comes before the
    // hooks, so they see the final place.
    if (keepWorldPosition) SetPosition(worldPos);
    const bool now = activeInHierarchy();
    if (was != now) {
        if (now)
            _world->ActivateTree(*this);
        else
            _world->DeactivateTree(*this);
    }
}

int GameObject::siblingIndex() const {
    if (!_parent) {
        for (size_t i = 0; i < _world->rootCount(); ++i)
            if (_world->root(i) == this) return static_cast<int>(i);
        return 0;
    }
    for (size_t i = 0; i < _parent->_children.size(); ++i)
        if (_parent->_children[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& v = _parent->_children;
    const int from = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    if (from == index) return;
    auto moving = std::move(v[from]);
    // The index counts places after the removal: moving A to 2 in [A, B, C] leaves [B, C], then
    // gives [B, C, A].
    v.erase(v.begin() + from);
    v.insert(v.begin() + index, std::move(moving));
    _world->NoteSceneChange();
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    // An empty path returns this object. Each step settles on the first live child of that name,
    // without going back to try a later sibling with the same name.
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& ch : cur->_children)
            if (ch->_name == part && !ch->_destroyRequested) {
                next = ch.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindDeep(std::string_view name, bool includeInactive) const {
    // A child's whole subtree is searched before its next sibling, so a deep match can win over a
    // shallower one further on.
    for (auto& ch : _children) {
        if (!includeInactive && !ch->_activeSelf) continue;
        if (ch->_name == name && !ch->_destroyRequested) return ch.get();
        if (GameObject* f = ch->FindDeep(name, includeInactive)) return f;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string p = _name;
    for (const GameObject* o = _parent; o; o = o->_parent) p = o->_name + "/" + p;
    return p;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner and type name are set before the world tracks or wakes the component, so its hooks
    // can already reach its object. On an inactive object it isn't woken here.
    c->_gameObject = this;
    c->_typeName = &_world->registry().NameOf(*c);
    _components.push_back(std::move(component));
    _world->Track(*c);
    if (c->IsUiComponent()) _world->NoteSceneChange();
    if (activeInHierarchy()) _world->WakeAndEnable(*c);
    return c;
}

}  // namespace engine
