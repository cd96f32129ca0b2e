/*
 * Keeps a list of colliders sorted by serial and answers ray, circle and box queries by walking it
 * from front to back. A query checks its arguments first, then each collider's layer and
 * destruction state, then whether its world shape is finite, and only then runs the exact geometry
 * test. Add and Remove maintain both the list and each collider's `_physics` back pointer, which
 * must agree. Since the list is already in creation order, overlap results need no sort, and
 * Raycast settles ties by position alone.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Layers.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool BySerial(const Collider* a, const Collider* b) {
    return a->serial() < b->serial();
}

// A collider the mask selects and that is not on its way out; cheap checks before any transform is read.
bool Selected(const Collider& c, uint32_t mask) {
    // Layer 3 passes when bit 3 (value 8) is set, so a mask of 12 admits layers 2 and 3, and a
    // mask of 0 admits nothing.
    return (LayerBit(c.gameObject()->layer()) & mask) != 0 && !c.IsDestroying();
}

// The selected colliders, in creation order, whose (finite) world shape passes `overlaps`.
template <typename Overlaps>
size_t CollectOverlaps(const std::vector<Collider*>& colliders, uint32_t mask,
                       std::vector<Collider*>& results, Overlaps overlaps) {
    for (Collider* c : colliders) {
        if (!Selected(*c, mask)) continue;
        const ColliderShape shape = c->WorldShape();
        // The finite check comes first, so the overlap test never receives a NaN or infinite
        // shape.
        if (Geometry::IsFinite(shape) && overlaps(shape)) results.push_back(c);
    }
    // This is the number found only because callers clear `results` before the call.
    return results.size();
}

// The ray's unit direction, or false when the ray can hit nothing.
bool PrepareRay(Vec2 origin, Vec2 direction, float distance, Vec2& unit) {
    // Written as a negated >= so that NaN, which fails every comparison, is refused along with
    // negative distances. Zero and infinity pass.
    if (!(distance >= 0) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return false;
    const float length = direction.Length();
    if (!(length > 0) || !std::isfinite(length)) return false;
    // With a unit direction, contact distances come out in world units whatever length the caller
    // passed: (3, 4) has length 5 and becomes (0.6, 0.8), so a distance of 10 reaches 6 across and
    // 8 up.
    unit = direction / length;
    return true;
}

// Zero is accepted, which makes the circle or box a point or a flat shape. NaN fails the first
// test and infinity the second.
bool ValidExtent(float v) {
    return v >= 0 && std::isfinite(v);
}

}  // namespace

Physics::Physics(World& world) {
    (void)world;
}

Physics::~Physics() {
    // A collider may outlive this service, so none is left with a pointer to freed memory.
    for (Collider* c : _colliders) c->_physics = nullptr;
}

void Physics::Add(Collider& collider) {
    // Adding twice is harmless: the back pointer shows the collider is already listed, so no
    // duplicate can appear in results.
    if (collider._physics == this) return;
    // Finds the first serial not below the new one. With serials 3, 7 and 9 listed, a re-enabled 5
    // goes in before the 7, which restores creation order.
    auto at = std::lower_bound(_colliders.begin(), _colliders.end(), &collider, BySerial);
    _colliders.insert(at, &collider);
    collider._physics = this;
}

void Physics::Remove(Collider& collider) {
    if (collider._physics != this) return;
    auto at = std::lower_bound(_colliders.begin(), _colliders.end(), &collider, BySerial);
    // The search yields a position, not a match, so the pointer itself is compared before erasing.
    if (at != _colliders.end() && *at == &collider) _colliders.erase(at);
    collider._physics = nullptr;
}

std::optional<RaycastHit> Physics::Raycast(Vec2 origin, Vec2 direction, float distance,
                                           uint32_t layerMask) const {
    Vec2 unit;
    // From here on `unit` is used instead of `direction`, and `distance` stays the full length for
    // each collider, not shortened to the best hit so far.
    if (!PrepareRay(origin, direction, distance, unit)) return std::nullopt;
    std::optional<RaycastHit> best;
    for (Collider* c : _colliders) {
        if (!Selected(*c, layerMask)) continue;
        const ColliderShape shape = c->WorldShape();
        Geometry::RayContact contact;
        if (!Geometry::IsFinite(shape) || !Geometry::RayShape2D(origin, unit, distance, shape, contact))
            continue;
        // Strictly nearer only: on a tie the earlier-made collider, met first in the list, stays.
        if (best && !(contact.distance < best->distance)) continue;
        best = RaycastHit{c, c->gameObject(), contact.point, contact.distance, contact.normal};
    }
    return best;
}

bool Physics::RaycastAny(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const {
    Vec2 unit;
    if (!PrepareRay(origin, direction, distance, unit)) return false;
    for (Collider* c : _colliders) {
        if (!Selected(*c, layerMask)) continue;
        const ColliderShape shape = c->WorldShape();
        Geometry::RayContact contact;
        if (Geometry::IsFinite(shape) && Geometry::RayShape2D(origin, unit, distance, shape, contact))
            return true;
    }
    return false;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                            uint32_t layerMask) const {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, distance, layerMask, hits);
    return hits;
}

size_t Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                           std::vector<RaycastHit>& results) const {
    // Cleared before the argument check, so a refused ray leaves no hits from an earlier call.
    results.clear();
    Vec2 unit;
    if (!PrepareRay(origin, direction, distance, unit)) return 0;
    for (Collider* c : _colliders) {
        if (!Selected(*c, layerMask)) continue;
        const ColliderShape shape = c->WorldShape();
        Geometry::RayContact contact;
        if (!Geometry::IsFinite(shape) || !Geometry::RayShape2D(origin, unit, distance, shape, contact))
            continue;
        results.push_back({c, c->gameObject(), contact.point, contact.distance, contact.normal});
    }
    // The list is in creation order, so a stable sort keeps that order among equal distances. An
    // explicit tie-break keeps it without relying on stability (std::stable_sort may allocate).
    std::sort(results.begin(), results.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Hits at distances 2, 1 and 2 with serials 9, 4 and 3 end up as serials 4, 3, 9.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->serial() < b.collider->serial();
    });
    return results.size();
}

std::vector<Collider*> Physics::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) const {
    std::vector<Collider*> found;
    OverlapCircle(center, radius, layerMask, found);
    return found;
}

size_t Physics::OverlapCircle(Vec2 center, float radius, uint32_t layerMask,
                              std::vector<Collider*>& results) const {
    results.clear();
    if (!ValidExtent(radius) || !std::isfinite(center.x) || !std::isfinite(center.y)) return 0;
    // The lambda captures by reference, which is enough because it is only called before
    // CollectOverlaps returns.
    return CollectOverlaps(_colliders, layerMask, results, [&](const ColliderShape& shape) {
        return Geometry::CircleOverlapsShape(center, radius, shape);
    });
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, uint32_t layerMask) const {
    std::vector<Collider*> found;
    OverlapBox(center, halfExtents, layerMask, found);
    return found;
}

size_t Physics::OverlapBox(Vec3 center, Vec3 halfExtents, uint32_t layerMask,
                           std::vector<Collider*>& results) const {
    results.clear();
    if (!ValidExtent(halfExtents.x) || !ValidExtent(halfExtents.y) || !ValidExtent(halfExtents.z) ||
        !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z))
        return 0;
    return CollectOverlaps(_colliders, layerMask, results, [&](const ColliderShape& shape) {
        return Geometry::BoxOverlapsShape(center, halfExtents, shape);
    });
}

}  // namespace engine
