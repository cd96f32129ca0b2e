#pragma once
#include "engine/core/Object.h"

#include <type_traits>

namespace engine {

class GameObject;

// Untyped part of a reference, so field visitors can bind any Ref<T> to an authored object path.
// It has no virtual functions, so a Ref<T> member may name a type that is only declared; the target
// type must be complete where Get() or Set() is used.
class RefBase {
public:
    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }
    void SetId(ObjectId id) { _id = id; }

protected:
    RefBase() = default;
    ObjectId _id;
};

// How a loader binds a Ref<T> to an authored object: the object itself, or its component of type T.
// Made where T is complete (inside a component's Fields), see FieldVisitor.
struct RefBinder {
    bool (*bind)(RefBase& ref, GameObject* target);
    const char* kind;  // "object" or "component"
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
    explicit operator bool() const { return Object::Resolve(_id) != nullptr; }
    bool operator==(const Ref& o) const { return _id == o._id; }
    bool operator==(const T* p) const { return Get() == p; }

};

}  // namespace engine
