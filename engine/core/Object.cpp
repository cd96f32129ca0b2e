#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// One table for the process: references resolve without knowing which world owns the target.
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
    std::vector<uint32_t> freeList;
    uint32_t live = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

Object::Object() {
    Table& t = TheTable();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    _id = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = TheTable();
    Slot& s = t.slots[_id.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(_id.index);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.IsNull()) return nullptr;
    Table& t = TheTable();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

uint32_t Object::LiveCount() { return TheTable().live; }

}  // namespace engine
