#include "engine/core/GameObject.h"

#include "engine/core/World.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components go with their object; nothing else owns them.
    _children.clear();
    _components.clear();
}

bool GameObject::activeInHierarchy() const {
    const GameObject* o = this;
    for (; o->_parent; o = o->_parent)
        if (!o->_activeSelf) return false;
    return o->_activeSelf && o->_attached;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool was = activeInHierarchy();
    _activeSelf = active;
    const bool now = activeInHierarchy();
    if (was == now) return;
    if (now) _world->ActivateTree(*this);
    else _world->DeactivateTree(*this);
}

Vec3 GameObject::position() const {
    if (!_parent) return _transform.localPosition;
    return _parent->TransformPoint(_transform.localPosition);
}

void GameObject::SetPosition(Vec3 world) {
    _transform.localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = _transform.localScale;
    for (const GameObject* p = _parent; p; p = p->_parent) s = s.Scaled(p->_transform.localScale);
    return s;
}

float GameObject::worldRotationZ() const {
    float r = _transform.localEulerAngles.z;
    for (const GameObject* p = _parent; p; p = p->_parent) r += p->_transform.localEulerAngles.z;
    return r;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    const Vec3 s = lossyScale();
    const Vec2 xy = Rotate({local.x * s.x, local.y * s.y}, worldRotationZ());
    const Vec3 origin = position();
    return {origin.x + xy.x, origin.y + xy.y, origin.z + local.z * s.z};
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    const Vec3 s = lossyScale();
    const Vec3 origin = position();
    const Vec2 xy = Rotate({world.x - origin.x, world.y - origin.y}, -worldRotationZ());
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(xy.x, s.x), safeDiv(xy.y, s.y), safeDiv(world.z - origin.z, s.z)};
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == _parent) return;
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle
    const Vec3 worldPos = position();
    const bool was = activeInHierarchy();
    std::unique_ptr<GameObject> self = _world->Detach(*this);
    _world->Adopt(std::move(self), parent);
    if (keepWorldPosition) SetPosition(worldPos);
    const bool now = activeInHierarchy();
    if (was != now) {
        if (now) _world->ActivateTree(*this);
        else _world->DeactivateTree(*this);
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
    v.erase(v.begin() + from);
    v.insert(v.begin() + index, std::move(moving));
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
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
    c->_gameObject = this;
    c->_typeName = &_world->registry().NameOf(*c);
    _components.push_back(std::move(component));
    _world->Track(*c);
    if (activeInHierarchy()) _world->WakeAndEnable(*c);
    return c;
}

}  // namespace engine
