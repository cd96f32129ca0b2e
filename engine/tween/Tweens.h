#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/World.h"
#include "engine/math/Vec.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Object;

// The world's running tweens. They step after the routines, each on its own time base. A tween made
// at any point joins at the next step (during the frame's Update it plays from that same frame's
// step; made by a tween callback, from the next frame's), never inside the call that made it.
// Callbacks may start and kill tweens freely: nothing is removed from the lists until the step is
// over.
class Tweens : public WorldService {
public:
    explicit Tweens(World& world);
    ~Tweens() override;

    void AfterRoutines(World& world) override;

    // Takes a tween to play from the next step.
    Tween& Add(std::unique_ptr<Tween> tween);
    template <typename T>
    T& Add(std::unique_ptr<T> tween) {
        T& ref = *tween;
        Add(std::unique_ptr<Tween>(std::move(tween)));
        return ref;
    }

    // The tween with that id, nested ones included; null once it has ended and been dropped.
    Tween* Find(uint64_t id) const;
    // Kills every tween whose target is `target` (inside sequences too); returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    bool IsTweening(const Object* target) const;
    void KillAll(bool complete = false);
    // Tweens waiting or playing at the top level (a sequence counts once).
    size_t ActiveCount() const;

    // Hands a tween that has not begun over to a sequence.
    std::unique_ptr<Tween> Release(Tween& tween);

    World& world() const { return _world; }
    // Every live tween service, for handles that do not know their world.
    static const std::vector<Tweens*>& All();

private:
    void Prune();

    World& _world;
    std::vector<std::unique_ptr<Tween>> _active;
    std::vector<std::unique_ptr<Tween>> _pending;  // join at the start of the next step
};

// Making tweens. Each returns the new tween for its settings; it lives in the world's Tweens and
// starts on the next step. Tweens of a GameObject target it (so they die with it and KillTweensOf
// finds them), work in that object's world, and read their start values when they begin. Getter and
// setter tweens use the current world and have no target: give them one (SetTarget) when their
// functions touch an object that may be destroyed.
namespace tween {

Tween& To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween& To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
Tween& ColorTo(std::function<Rgba()> getter, std::function<void(Rgba)> setter, Rgba end, float duration);
// A fill amount: the end and every value written are kept within 0..1, whatever the ease does.
Tween& FillTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);

// World position.
Tween& Move(GameObject* object, Vec3 end, float duration);
Tween& MoveLocal(GameObject* object, Vec3 end, float duration);
// One axis; the others stay free for other tweens or code.
Tween& MoveX(GameObject* object, float end, float duration);
Tween& MoveLocalX(GameObject* object, float end, float duration);
// Local scale.
Tween& Scale(GameObject* object, Vec3 end, float duration);
Tween& Scale(GameObject* object, float end, float duration);
// Local z angle in degrees (the angle that turns things on screen); not wrapped, so 0 → 720 spins twice.
Tween& Rotate(GameObject* object, float endZ, float duration);

// Springs the local scale / local position around its rest value and back onto it; see PunchTween.
Tween& PunchScale(GameObject* object, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween& PunchPosition(GameObject* object, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Jolts the local position / local euler angles and returns exactly to the rest value; see
// ShakeTween. A single strength shakes x and y for a position, z for a rotation.
Tween& ShakePosition(GameObject* object, float duration, Vec3 strength, int vibrato = 10,
                     float randomness = 90, bool fadeOut = true);
Tween& ShakePosition(GameObject* object, float duration, float strength = 1, int vibrato = 10,
                     float randomness = 90, bool fadeOut = true);
Tween& ShakeRotation(GameObject* object, float duration, Vec3 strength, int vibrato = 10,
                     float randomness = 90, bool fadeOut = true);
Tween& ShakeRotation(GameObject* object, float duration, float strength = 90, int vibrato = 10,
                     float randomness = 90, bool fadeOut = true);
// World position along arcs in y; lands exactly on `end`. See JumpTween.
Tween& Jump(GameObject* object, Vec3 end, float jumpPower, int numJumps, float duration);

// An empty sequence in the current world.
engine::Sequence& Sequence();

// Across every world.
int KillTweensOf(const Object* target, bool complete = false);
bool IsTweening(const Object* target);

}  // namespace tween
}  // namespace engine
