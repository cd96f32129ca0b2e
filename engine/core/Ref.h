#pragma once
#include "engine/core/Object.h"

#include <type_traits>

namespace engine {

class GameObject;

// Untyped part of a reference, so field visitors can bind any Ref<T> to an authored object path.
class RefBase {
public:
    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }
    // Binds to `target` (or to the matching component on it); false when it has none of the type.
    virtual bool BindTo(GameObject* target) = 0;
    virtual const char* TargetKind() const = 0;

protected:
    RefBase() = default;
    ~RefBase() = default;
    ObjectId _id;
};

// A weak reference to a scene object or component: it reads as null once the target is destroyed.
// Resolve it where it is used; a raw pointer taken from it is good until the end of the frame,
// because destruction is deferred to the frame's end.
template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(T* target) { Set(target); }
    Ref(const Ref& o) { _id = o._id; }
    Ref& operator=(const Ref& o) {
        _id = o._id;
        return *this;
    }
    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }

    void Set(T* target) { _id = target ? static_cast<const Object*>(target)->Id() : ObjectId{}; }
    T* Get() const { return static_cast<T*>(Object::Resolve(_id)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return _id == o._id; }
    bool operator==(const T* p) const { return Get() == p; }

    bool BindTo(GameObject* target) override;
    const char* TargetKind() const override;
};

}  // namespace engine
