#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/physics/ColliderShape.h"

#include <cstdint>

namespace engine {

class Physics;

// Base of the shapes that physics queries see. A collider is found by queries exactly while it is
// enabled, its object is active in the hierarchy, and its destruction has not been asked: it joins
// the world's Physics service on enable and leaves on disable, so an inactive object is never hit.
//
// One collider serves both kinds of query: 2D queries (ray cast, circle overlap) use its x and y,
// 3D box overlaps use z as well. Its world shape is read from the transform at every query, so moving
// objects need no update call. Rotation is ignored: boxes stay axis-aligned whatever the angles of
// the object and its parents (only the centre offset turns with them).
//
// Queries also hit trigger colliders; `isTrigger` is carried for content and game code to read.
class Collider : public Component {
public:
    ~Collider() override;

    // Offset of the shape's centre from the object's origin, in the object's local space.
    Vec3 center;
    bool isTrigger = false;

    void Fields(FieldVisitor& v) override;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    // The shape in world space now: centre = the object's TransformPoint(center); extents scaled by
    // the absolute world scale. Negative authored sizes count as their absolute value.
    virtual ColliderShape WorldShape() const = 0;

    // Increases with every collider made; queries order equal results by it, so they do not depend on
    // the order in which colliders were enabled.
    uint64_t serial() const { return _serial; }

protected:
    Collider();
    // Logs a content error for a bad size value, naming the object, once at wake.
    void ReportBadValue(const char* field, const char* problem) const;

private:
    friend class Physics;
    uint64_t _serial;
    Physics* _physics = nullptr;  // set while registered
};

}  // namespace engine
