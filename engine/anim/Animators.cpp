/*
 * Keeps a list of animator ids without duplicates and steps the active ones in the order they were
 * added, resolving each id just before use because an earlier step may have changed or destroyed
 * its object.
 */
#include "engine/anim/Animators.h"

#include "engine/anim/Animator.h"

#include <algorithm>

namespace engine {

void Animators::AfterRoutines(World& world) {
    // Event methods may enable or disable animators: additions wait for the next frame, removals
    // leave a hole that is swept afterwards.
    _stepping = true;
    // Ids appended during the loop land at or past `n`, and indexing stays valid when push_back
    // reallocates the vector.
    const size_t n = _animators.size();
    for (size_t i = 0; i < n; ++i) {
        auto* a = static_cast<Animator*>(Object::Resolve(_animators[i]));
        if (a && !a->IsDestroying() && a->IsActiveAndEnabled()) a->Step(world.time.deltaTime);
    }
    _stepping = false;
    std::erase_if(_animators, [](ObjectId id) { return id.IsNull(); });
}

void Animators::Add(const Animator& animator) {
    if (std::find(_animators.begin(), _animators.end(), animator.Id()) == _animators.end())
        _animators.push_back(animator.Id());
}

void Animators::Remove(const Animator& animator) {
    auto it = std::find(_animators.begin(), _animators.end(), animator.Id());
    if (it == _animators.end()) return;
    // Erasing here would shift later ids down, and the loop would skip one.
    if (_stepping) *it = ObjectId{};
    else _animators.erase(it);
}

size_t Animators::count() const {
    return static_cast<size_t>(std::count_if(_animators.begin(), _animators.end(),
                                             [](ObjectId id) { return !id.IsNull(); }));
}

}  // namespace engine
