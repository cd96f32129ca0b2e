#pragma once
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Animator;

// Steps every enabled animator once per frame, on game time, after Update and routines: what the
// fight's Update and routines decided this frame (start an attack, walk) shows in the same frame,
// and LateUpdate sees the animated pose. Animators join while enabled and active.
class Animators : public WorldService {
public:
    explicit Animators(World&) {}

    void AfterRoutines(World& world) override;

    void Add(const Animator& animator);
    void Remove(const Animator& animator);
    size_t count() const;

    // True the first time a key is seen in this world: warnings that would repeat for every
    // animator of a kind (a method no component has) are logged once.
    bool FirstTime(const std::string& key) { return _seen.insert(key).second; }

private:
    std::vector<ObjectId> _animators;  // null ids are removals made during a step
    bool _stepping = false;
    std::unordered_set<std::string> _seen;
};

}  // namespace engine
