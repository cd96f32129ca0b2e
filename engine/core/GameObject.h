#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// Position, rotation and scale relative to the parent. Rotation is in degrees; only the z angle turns
// things on screen (the game is drawn flat), x and y angles are kept for content that sets them.
struct Transform {
    Vec3 localPosition;
    Vec3 localEulerAngles;
    Vec3 localScale = Vec3::One();
};

// A node of the scene: a name, an active flag, a transform, children and components. Objects are
// owned by their parent (roots by the world); components by their object.
class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    World& world() const { return *_world; }

    // Activation runs the enable/disable hooks of the whole subtree inside this call.
    void SetActive(bool active);
    bool activeSelf() const { return _activeSelf; }
    // Kept up to date by every activation, re-parenting and destruction, so reading it is free.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    bool IsDestroying() const { return _destroyRequested; }

    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // --- transform ---
    // Every change goes through a setter: the world-space values below are kept from one read to the
    // next and recomputed only after this object or a parent moved.
    const Transform& transform() const { return _transform; }
    void SetLocalTransform(const Transform& t) {
        _transform = t;
        WorldMoved();
    }
    Vec3 localPosition() const { return _transform.localPosition; }
    void SetLocalPosition(Vec3 p) {
        _transform.localPosition = p;
        WorldMoved();
    }
    Vec3 localScale() const { return _transform.localScale; }
    void SetLocalScale(Vec3 s) {
        _transform.localScale = s;
        WorldMoved();
    }
    Vec3 localEulerAngles() const { return _transform.localEulerAngles; }
    void SetLocalEulerAngles(Vec3 e) {
        _transform.localEulerAngles = e;
        WorldMoved();
    }
    // World-space values through the parent chain (z rotation only).
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float worldRotationZ() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // --- hierarchy ---
    GameObject* parent() const { return _parent; }
    // Moves this object under `parent` (null: a root). Keeps the local transform unless
    // `keepWorldPosition`. Activation hooks run if the move changes whether it is active.
    void SetParent(GameObject* parent, bool keepWorldPosition = false);
    size_t childCount() const { return _children.size(); }
    GameObject* child(size_t i) const { return _children[i].get(); }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    // Child path such as "Panel/bPlay"; searches inactive children too.
    GameObject* Find(std::string_view path) const;
    // First object with that name in the subtree (depth first, self excluded).
    GameObject* FindDeep(std::string_view name, bool includeInactive = true) const;
    // Path from the root, names joined by '/'.
    std::string Path() const;

    // --- components ---
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Takes a component made elsewhere (the template loader, the registry).
    Component* Attach(std::unique_ptr<Component> component);
    size_t componentCount() const { return _components.size(); }
    Component* component(size_t i) const { return _components[i].get(); }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : _children)
            if (includeInactive || ch->_activeSelf)
                if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive, true);
        return out;
    }
    // Self first, then the ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class World;
    friend class Component;
    GameObject(World& world, std::string name);
    // Brings the cached active-in-hierarchy state of this object and its subtree in line with the
    // active flags and parents; a subtree whose state did not change is not walked.
    void RefreshActiveInHierarchy();

    // The object's space to world space, composed from the parent's (x' = a x + c y + tx,
    // y' = b x + d y + ty, z carried alongside), and the product of the scales up the chain.
    struct WorldCache {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        float z = 0, zScale = 1;
        Vec3 lossyScale = Vec3::One();
        Vec3 Apply(Vec3 p) const;
        Vec3 ApplyInverse(Vec3 p) const;
    };
    // The cache, brought up to date first if this object or a parent moved since it was made.
    const WorldCache& Cached() const {
        if (!_worldValid) ComputeWorld();
        return _worldCache;
    }
    void ComputeWorld() const;
    // This object's cache and its subtree's go stale. A stale object's subtree is stale already, so
    // the walk stops there: an object moved every frame costs one flag test after the first move.
    void WorldMoved() {
        if (_worldValid) WorldMovedBelow();
    }
    void WorldMovedBelow();

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool self) const {
        if (!includeInactive && !(self ? activeInHierarchy() : _activeSelf)) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        for (auto& ch : _children) ch->CollectInChildren<T>(out, includeInactive, false);
    }

    // What animators and per-frame checks touch first, side by side: a crowd's body parts are written
    // every frame, and each object read is a cache miss of its own.
    Transform _transform;
    mutable bool _worldValid = false;  // false: this object's cache and every cache below it are stale
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _attached = false;  // part of the world's tree (false while a template is being built)
    bool _destroyRequested = false;
    int _layer = 0;
    GameObject* _parent = nullptr;
    mutable WorldCache _worldCache;
    World* _world;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

// Binds `ref` to `target` itself (Ref<GameObject>) or to its component of type T.
template <typename T>
bool BindRef(RefBase& ref, GameObject* target) {
    if constexpr (std::is_same_v<T, GameObject>) {
        static_cast<Ref<GameObject>&>(ref).Set(target);
        return target != nullptr;
    } else {
        T* c = target ? target->GetComponent<T>() : nullptr;
        static_cast<Ref<T>&>(ref).Set(c);
        return c != nullptr;
    }
}

}  // namespace engine
