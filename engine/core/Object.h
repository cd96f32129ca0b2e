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

class Object;

// One entry of the table that ids index.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;  // never 0, so a null id matches no slot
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

    // The live object behind an id, or null once it is destroyed. Inline: every reference read
    // comes through here, a crowd's frame many thousand times.
    static Object* Resolve(ObjectId id);
    // Number of live objects, for leak checks in tests.
    static uint32_t LiveCount();

private:
    // The process's table of slots (slot 0 never handed out), published for the inline lookup; the
    // table itself lives in Object.cpp and is made on first use.
    static inline const ObjectSlot* _slots = nullptr;
    static inline uint32_t _slotCount = 0;
    friend struct ObjectTable;

    ObjectId _id;
};

inline Object* Object::Resolve(ObjectId id) {
    if (id.index >= _slotCount) return nullptr;
    const ObjectSlot& s = _slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
