/*
 * Gives each object a slot in one process-wide table and an id made of slot index and generation.
 * Construction reuses a freed slot or appends one; destruction bumps the generation, so {1, 1}
 * stops resolving once its slot moves to 2.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

// One table for the process: references resolve without knowing which world owns the target.
struct ObjectTable {
    std::vector<ObjectSlot> slots{ObjectSlot{}};  // slot 0 is never handed out
    std::vector<uint32_t> freeList;
    uint32_t live = 0;

    static ObjectTable& Get() {
        static ObjectTable table;
        return table;
    }
    // Growing the vector can move its storage, so the inline lookup's pointer and count must be
    // refreshed after each append.
    void Publish() const {
        Object::_slots = slots.data();
        Object::_slotCount = static_cast<uint32_t>(slots.size());
    }
};

Object::Object() {
    ObjectTable& t = ObjectTable::Get();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(ObjectSlot{});
        t.Publish();
    }
    t.slots[index].object = this;
    _id = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = ObjectTable::Get();
    ObjectSlot& s = t.slots[_id.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(_id.index);
    --t.live;
}

uint32_t Object::LiveCount() {
    return ObjectTable::Get().live;
}

}  // namespace engine
