#pragma once
#include <cstdint>

namespace engine {

// A generational id: the slot index and the generation the slot had when the object took it.
// A destroyed object's slot gets a new generation, so every id taken before reads as missing.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

// Base of everything a reference can point at (scene objects and components). It only carries the
// id; ownership is elsewhere (objects own their children and components, the world owns roots).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }

    // The live object behind an id, or null once it is destroyed.
    static Object* Resolve(ObjectId id);
    // Number of live objects, for leak checks in tests.
    static uint32_t LiveCount();

private:
    ObjectId _id;
};

}  // namespace engine
