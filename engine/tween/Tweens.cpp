/*
 * Queues, steps and drops a world's tweens, and builds the tweens callers ask for. A factory hands
 * its new tween to the Tweens service of the object's world, or of the current world when there is
 * no object to take it from. Add puts it in _pending, AfterRoutines moves it to _active and steps
 * it, and Prune frees it once it has ended. Release empties a slot instead of erasing it, so
 * indices hold while callbacks run. A process-wide list of services serves lookups that start from
 * an id or a target without a world.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/JumpTween.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/ValueTween.h"

#include <algorithm>

namespace engine {
namespace {

// The static sits inside the function so that it is built on first use, whichever service is made
// first. The constructor and destructor keep it in step with the services that exist.
std::vector<Tweens*>& LiveServices() {
    static std::vector<Tweens*> all;
    return all;
}

}  // namespace

Tweens::Tweens(World& world) : _world(world) {
    LiveServices().push_back(this);
}

Tweens::~Tweens() {
    std::erase(LiveServices(), this);
}

const std::vector<Tweens*>& Tweens::All() {
    return LiveServices();
}

// The tween must not be null. The returned reference outlasts any growth of the lists, since they
// move the owning pointers and not the tweens; it ends when Prune destroys the tween.
Tween& Tweens::Add(std::unique_ptr<Tween> tween) {
    Tween& ref = *tween;
    ref._service = this;
    _pending.push_back(std::move(tween));
    return ref;
}

// Pruning comes first so that a tween killed or released while it waited does not join _active.
// Waiting tweens are appended in the order they were added and stepped in that order.
void Tweens::AfterRoutines(World& world) {
    Prune();
    for (auto& t : _pending) _active.push_back(std::move(t));
    _pending.clear();
    // Callbacks add to _pending and only mark tweens ended or move new ones out (leaving null), so
    // indices into _active stay good for the whole loop.
    const size_t n = _active.size();
    // The element is read from _active again on each pass. A slot can have become null, or its
    // tween ended, through the callback of a tween stepped earlier in this same loop, and both are
    // passed over.
    for (size_t i = 0; i < n; ++i) {
        Tween* t = _active[i].get();
        if (!t || t->_ended) continue;
        float dt = t->Base() == TimeBase::Real ? world.time.unscaledDeltaTime : world.time.deltaTime;
        t->Step(dt);
    }
    // Tweens that ended during the loop are freed here, when no Step is on the stack that could
    // still be using them.
    Prune();
}

// Drops ended tweens and the null slots left by Release. The survivors keep their relative order.
// It must not run while either list is being walked, because erasing shifts the indices.
void Tweens::Prune() {
    auto gone = [](const std::unique_ptr<Tween>& t) { return !t || t->_ended; };
    std::erase_if(_active, gone);
    std::erase_if(_pending, gone);
}

// Id 0 is the value of an empty handle and matches nothing. The waiting list is searched as well,
// so a handle works from the moment its tween is added, before the first step.
Tween* Tweens::Find(uint64_t id) const {
    if (id == 0) return nullptr;
    for (auto* list : {&_active, &_pending})
        for (auto& t : *list)
            if (t)
                if (Tween* f = t->FindById(id)) return f;
    return nullptr;
}

// The id is copied out first, so the target itself is not touched again once callbacks start to
// run. KillOf returns a count because one top-level entry can be a sequence holding several
// matching tweens. A null target kills nothing and gives 0.
int Tweens::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    const ObjectId id = target->Id();
    int n = 0;
    // Only the tweens that exist now: a completion callback may start a new tween on the same
    // target (a return to rest), and that one must live.
    const size_t activeCount = _active.size(), pendingCount = _pending.size();
    for (size_t i = 0; i < activeCount; ++i)
        if (Tween* t = _active[i].get()) n += t->KillOf(id, complete);
    for (size_t i = 0; i < pendingCount; ++i)
        if (Tween* t = _pending[i].get()) n += t->KillOf(id, complete);
    return n;
}

bool Tweens::IsTweening(const Object* target) const {
    if (!target) return false;
    const ObjectId id = target->Id();
    for (auto* list : {&_active, &_pending})
        for (auto& t : *list)
            if (t && t->HasLiveTweenOf(id)) return true;
    return false;
}

// Both sizes are taken before the first kill, so tweens that completion callbacks add to _pending
// are left running. With 3 waiting tweens and one callback that adds a fourth, the second loop
// stops after index 2.
void Tweens::KillAll(bool complete) {
    const size_t activeCount = _active.size(), pendingCount = _pending.size();
    for (size_t i = 0; i < activeCount; ++i)
        if (Tween* t = _active[i].get()) t->Kill(complete);
    for (size_t i = 0; i < pendingCount; ++i)
        if (Tween* t = _pending[i].get()) t->Kill(complete);
}

// The condition groups as (t && !t->_ended) ? 1 : 0, so null slots and tweens that ended but are
// not yet pruned add nothing.
size_t Tweens::ActiveCount() const {
    size_t n = 0;
    for (auto* list : {&_active, &_pending})
        for (auto& t : *list) n += t && !t->_ended ? 1 : 0;
    return n;
}

// Looks in _pending first, where a newly made tween sits. Moving the pointer out leaves a null
// slot for the next Prune; erasing it here would shift the entries under a loop that is running a
// callback. The result is null when this service does not hold the tween at its top level, for
// example because a sequence already owns it.
std::unique_ptr<Tween> Tweens::Release(Tween& tween) {
    for (auto* list : {&_pending, &_active})
        for (auto& t : *list)
            if (t.get() == &tween) return std::move(t);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

namespace tween {
namespace {

// A tween made where there is no world or no object: handed back already ended, so the caller's
// settings land somewhere harmless. A few are kept alive for expressions that build several.
Tween& Orphan(std::unique_ptr<Tween> t, const char* what) {
    // Bounds how long an orphan lives: the reference handed back stays good until the sixteenth
    // later orphan pushes it out from the front.
    constexpr size_t kKept = 16;
    static std::vector<std::unique_ptr<Tween>> kept;
    Log::Error("tween::{}: {}; the tween does nothing", what, World::Current() ? "no object" : "no world");
    t->Kill(false);
    if (kept.size() >= kKept) kept.erase(kept.begin());
    kept.push_back(std::move(t));
    return *kept.back();
}

// Keeps the concrete type for the caller. The downcast is valid because Orphan returns the very
// object passed in, which was a T. Add and Orphan both take ownership, and just one of them runs.
template <typename T>
T& InCurrentWorld(std::unique_ptr<T> t, const char* what) {
    if (World* w = World::Current()) return w->Service<Tweens>().Add(std::move(t));
    return static_cast<T&>(Orphan(std::move(t), what));
}

// Uses the world that owns the object, which need not be the current one. The target is set before
// the tween is queued, so KillTweensOf can find it at once.
Tween& OnObject(GameObject* object, std::unique_ptr<Tween> t, const char* what) {
    if (!object) return Orphan(std::move(t), what);
    t->SetTarget(object);
    return object->world().Service<Tweens>().Add(std::move(t));
}

// Resolves an id to its object, or null when there is none. The cast is unchecked, so pass only
// ids taken from a GameObject, as IdOf does.
GameObject* Live(ObjectId id) {
    return static_cast<GameObject*>(Object::Resolve(id));
}
// Accepts null, which lets the factories build their functions before OnObject makes the check.
ObjectId IdOf(const GameObject* o) {
    return o ? o->Id() : ObjectId{};
}

// Vec3 tween of an object's property through a getter and setter of GameObject.
template <typename Get, typename Set>
Tween& VectorOf(GameObject* object, Vec3 end, float duration, const char* what, Get get, Set set) {
    // The functions capture the id and not the pointer, since the object may be destroyed while
    // the tween still runs. They resolve it on each call; when that fails the getter gives zero
    // and the setter writes nothing.
    const ObjectId id = IdOf(object);
    auto t = std::make_unique<ValueTween<Vec3>>(
        [id, get] {
            GameObject* o = Live(id);
            return o ? get(*o) : Vec3{};
        },
        [id, set](Vec3 v) {
            if (GameObject* o = Live(id)) set(*o, v);
        },
        end, duration);
    return OnObject(object, std::move(t), what);
}

// The single-number counterpart of VectorOf, with the same lookup by id on each read and write.
// The axis factories use it so that they carry one component and leave the rest to their setters.
template <typename Get, typename Set>
Tween& FloatOf(GameObject* object, float end, float duration, const char* what, Get get, Set set) {
    const ObjectId id = IdOf(object);
    auto t = std::make_unique<ValueTween<float>>(
        [id, get] {
            GameObject* o = Live(id);
            return o ? get(*o) : 0.0f;
        },
        [id, set](float v) {
            if (GameObject* o = Live(id)) set(*o, v);
        },
        end, duration);
    return OnObject(object, std::move(t), what);
}

// Falls back to a scale of one, the neutral value for a scale, where the position and angle
// getters fall back to zero.
std::function<Vec3()> LocalScaleGetter(ObjectId id) {
    return [id] {
        GameObject* o = Live(id);
        return o ? o->localScale() : Vec3::One();
    };
}
std::function<void(Vec3)> LocalScaleSetter(ObjectId id) {
    return [id](Vec3 v) {
        if (GameObject* o = Live(id)) o->SetLocalScale(v);
    };
}
std::function<Vec3()> LocalPositionGetter(ObjectId id) {
    return [id] {
        GameObject* o = Live(id);
        return o ? o->localPosition() : Vec3{};
    };
}
std::function<void(Vec3)> LocalPositionSetter(ObjectId id) {
    return [id](Vec3 v) {
        if (GameObject* o = Live(id)) o->SetLocalPosition(v);
    };
}
// Angles are read and written as euler angles in the object's local space, so a rotation shake
// adds to three separate numbers and not to a quaternion.
std::function<Vec3()> LocalAnglesGetter(ObjectId id) {
    return [id] {
        GameObject* o = Live(id);
        return o ? o->localEulerAngles() : Vec3{};
    };
}
std::function<void(Vec3)> LocalAnglesSetter(ObjectId id) {
    return [id](Vec3 v) {
        if (GameObject* o = Live(id)) o->SetLocalEulerAngles(v);
    };
}

Tween& Shake(GameObject* object, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut,
             bool rotation, const char* what) {
    if (!object) return Orphan(std::make_unique<ValueTween<float>>(nullptr, nullptr, 0.0f, 0.0f), what);
    const ObjectId id = object->Id();
    auto t = std::make_unique<ShakeTween>(rotation ? LocalAnglesGetter(id) : LocalPositionGetter(id),
                                          rotation ? LocalAnglesSetter(id) : LocalPositionSetter(id),
                                          object->world().random(), duration, strength, vibrato, randomness,
                                          fadeOut);
    return OnObject(object, std::move(t), what);
}

}  // namespace

// The getter is not called here but when the tween begins, so a value changed in between is still
// the one it starts from. An empty getter starts from zero, and an empty setter discards the
// values.
Tween& To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return InCurrentWorld(
        std::make_unique<ValueTween<float>>(std::move(getter), std::move(setter), end, duration), "To");
}

Tween& To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration) {
    return InCurrentWorld(
        std::make_unique<ValueTween<Vec3>>(std::move(getter), std::move(setter), end, duration), "To");
}

Tween& ColorTo(std::function<Rgba()> getter, std::function<void(Rgba)> setter, Rgba end, float duration) {
    return InCurrentWorld(
        std::make_unique<ValueTween<Rgba>>(std::move(getter), std::move(setter), end, duration), "ColorTo");
}

// The end and the written values are limited separately, because an ease can overshoot an end that
// is itself in range. From 0 to 0.95, an eased 1.1 mixes to 1.045 and is written as 1. The wrapper
// is itself never empty, so it has to test the caller's setter before using it.
Tween& FillTo(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    auto clamped = [setter = std::move(setter)](float v) {
        if (setter) setter(std::clamp(v, 0.0f, 1.0f));
    };
    const float to = end > 0 ? std::min(end, 1.0f) : 0.0f;  // NaN reads as empty
    return InCurrentWorld(
        std::make_unique<ValueTween<float>>(std::move(getter), std::move(clamped), to, duration), "FillTo");
}

Tween& Move(GameObject* object, Vec3 end, float duration) {
    return VectorOf(
        object, end, duration, "Move", [](GameObject& o) { return o.position(); },
        [](GameObject& o, Vec3 v) { o.SetPosition(v); });
}

Tween& MoveLocal(GameObject* object, Vec3 end, float duration) {
    return VectorOf(
        object, end, duration, "MoveLocal", [](GameObject& o) { return o.localPosition(); },
        [](GameObject& o, Vec3 v) { o.SetLocalPosition(v); });
}

// The setter reads the whole position again on each write and replaces x alone. Storing y and z at
// the start would undo what other tweens or code did to them meanwhile.
Tween& MoveX(GameObject* object, float end, float duration) {
    return FloatOf(
        object, end, duration, "MoveX", [](GameObject& o) { return o.position().x; },
        [](GameObject& o, float x) {
            Vec3 p = o.position();
            p.x = x;
            o.SetPosition(p);
        });
}

// Works as MoveX does but in the parent's space, so a moving parent carries the object along
// during the tween.
Tween& MoveLocalX(GameObject* object, float end, float duration) {
    return FloatOf(
        object, end, duration, "MoveLocalX", [](GameObject& o) { return o.localPosition().x; },
        [](GameObject& o, float x) {
            Vec3 p = o.localPosition();
            p.x = x;
            o.SetLocalPosition(p);
        });
}

Tween& Scale(GameObject* object, Vec3 end, float duration) {
    return VectorOf(
        object, end, duration, "Scale", [](GameObject& o) { return o.localScale(); },
        [](GameObject& o, Vec3 v) { o.SetLocalScale(v); });
}

Tween& Scale(GameObject* object, float end, float duration) {
    return Scale(object, Vec3{end, end, end}, duration);
}

// Writes z back beside the current x and y angles. The start is whatever z the object reports when
// the tween begins: from 90 to an end of 450 it makes one full turn, as the difference of 360 is
// not reduced.
Tween& Rotate(GameObject* object, float endZ, float duration) {
    return FloatOf(
        object, endZ, duration, "Rotate", [](GameObject& o) { return o.localEulerAngles().z; },
        [](GameObject& o, float z) {
            Vec3 e = o.localEulerAngles();
            e.z = z;
            o.SetLocalEulerAngles(e);
        });
}

// Needs no null check of its own: IdOf turns null into an empty id, and OnObject then hands back
// an ended tween.
Tween& PunchScale(GameObject* object, Vec3 punch, float duration, int vibrato, float elasticity) {
    const ObjectId id = IdOf(object);
    return OnObject(object,
                    std::make_unique<PunchTween>(LocalScaleGetter(id), LocalScaleSetter(id), punch, duration,
                                                 vibrato, elasticity),
                    "PunchScale");
}

Tween& PunchPosition(GameObject* object, Vec3 punch, float duration, int vibrato, float elasticity) {
    const ObjectId id = IdOf(object);
    return OnObject(object,
                    std::make_unique<PunchTween>(LocalPositionGetter(id), LocalPositionSetter(id), punch,
                                                 duration, vibrato, elasticity),
                    "PunchPosition");
}

Tween& ShakePosition(GameObject* object, float duration, Vec3 strength, int vibrato, float randomness,
                     bool fadeOut) {
    return Shake(object, duration, strength, vibrato, randomness, fadeOut, false, "ShakePosition");
}

Tween& ShakePosition(GameObject* object, float duration, float strength, int vibrato, float randomness,
                     bool fadeOut) {
    return ShakePosition(object, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

Tween& ShakeRotation(GameObject* object, float duration, Vec3 strength, int vibrato, float randomness,
                     bool fadeOut) {
    return Shake(object, duration, strength, vibrato, randomness, fadeOut, true, "ShakeRotation");
}

Tween& ShakeRotation(GameObject* object, float duration, float strength, int vibrato, float randomness,
                     bool fadeOut) {
    return ShakeRotation(object, duration, Vec3{0, 0, strength}, vibrato, randomness, fadeOut);
}

// Checks for null first because JumpTween is built from a reference to the object.
Tween& Jump(GameObject* object, Vec3 end, float jumpPower, int numJumps, float duration) {
    if (!object) return Orphan(std::make_unique<ValueTween<float>>(nullptr, nullptr, 0.0f, 0.0f), "Jump");
    return OnObject(object, std::make_unique<JumpTween>(*object, end, jumpPower, numJumps, duration), "Jump");
}

// The type is written engine::Sequence because this function's own name hides it inside the tween
// namespace.
engine::Sequence& Sequence() {
    return InCurrentWorld(std::make_unique<engine::Sequence>(), "Sequence");
}

int KillTweensOf(const Object* target, bool complete) {
    int n = 0;
    // A completion callback could tear down a world; walk a copy of the list.
    const std::vector<Tweens*> all = Tweens::All();
    // Each copied pointer is looked up in the live list before it is used. A service destroyed by
    // an earlier callback has erased itself from that list, so it is skipped.
    for (Tweens* s : all)
        if (std::find(Tweens::All().begin(), Tweens::All().end(), s) != Tweens::All().end())
            n += s->KillTweensOf(target, complete);
    return n;
}

bool IsTweening(const Object* target) {
    for (Tweens* s : Tweens::All())
        if (s->IsTweening(target)) return true;
    return false;
}

}  // namespace tween
}  // namespace engine
