#pragma once
#include "engine/core/World.h"
#include "engine/math/Vec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class GameObject;

// Where a ray met a collider. The pointers are good until the end of the frame (destruction is
// deferred to it); keep a Ref to hold on to a collider longer.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec2 point;
    float distance = 0;  // from the ray's origin, in world units
    Vec2 normal;         // unit length, facing the ray
};

// Exact geometric queries over the world's enabled colliders (world.Service<Physics>()).
//
// - Layer masks: bit n selects layer n (engine/physics/Layers.h). An object on a layer outside 0..31
//   is never found.
// - Boundaries are inclusive: touching shapes overlap, and a surface at exactly the ray's distance is
//   hit. A ray that starts inside or on a shape hits it at distance 0, at the origin, with the normal
//   facing back along the ray.
// - Results with equal distances, and overlap results, come in collider creation order, so a run is
//   the same whatever order things were enabled in.
// - Bad arguments find nothing rather than failing: a zero or non-finite direction, a negative or NaN
//   distance or size. The distance may be infinite. A collider whose world shape is not finite (a
//   NaN scale, say) is never found.
// - A collider stops being found as soon as its object is deactivated, it is disabled, or its
//   destruction is asked (it does not wait for the end of the frame).
//
// The colliders are kept in one flat list and every query tests them all, reading transforms as they
// are at the call. The variants that fill a caller's vector do not allocate once it has capacity.
class Physics : public WorldService {
public:
    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The nearest collider along the ray within `distance`; `direction` need not be normalised.
    std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const;
    // Whether any collider lies along the ray within `distance`: what Raycast finds, without looking
    // for the nearest (it stops at the first, so a crowd in front costs one test).
    bool RaycastAny(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const;
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const;
    // Same, into `results` (cleared first); returns the number of hits.
    size_t RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                      std::vector<RaycastHit>& results) const;

    // Colliders whose x/y shape touches or overlaps the disc.
    std::vector<Collider*> OverlapCircle(Vec2 center, float radius, uint32_t layerMask) const;
    size_t OverlapCircle(Vec2 center, float radius, uint32_t layerMask,
                         std::vector<Collider*>& results) const;

    // Colliders touching or overlapping the axis-aligned 3D box; circles count as spheres.
    std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, uint32_t layerMask) const;
    size_t OverlapBox(Vec3 center, Vec3 halfExtents, uint32_t layerMask,
                      std::vector<Collider*>& results) const;

    // Colliders currently taking part in queries (enabled and active).
    size_t colliderCount() const { return _colliders.size(); }

private:
    friend class Collider;
    void Add(Collider& collider);
    void Remove(Collider& collider);

    std::vector<Collider*> _colliders;  // sorted by serial (creation order)
};

}  // namespace engine
