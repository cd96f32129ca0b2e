#include "engine/physics/Collider.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

// Main thread only, like the rest of the engine.
uint64_t gNextSerial = 1;

}  // namespace

Collider::Collider() : _serial(gNextSerial++) {}

Collider::~Collider() {
    // The lifecycle hooks normally leave before this point; this only guards a collider freed
    // without them, so the service never keeps a dangling pointer.
    if (_physics) _physics->Remove(*this);
}

void Collider::Fields(FieldVisitor& v) {
    v("center", center);
    v("isTrigger", isTrigger);
}

void Collider::OnEnable() {
    world().Service<Physics>().Add(*this);
}

void Collider::OnDisable() {
    if (_physics) _physics->Remove(*this);
}

void Collider::OnDestroy() {
    if (_physics) _physics->Remove(*this);
}

void Collider::ReportBadValue(const char* field, const char* problem) const {
    Log::Error("{} on \"{}\": {} {}", TypeName(), gameObject()->Path(), field, problem);
}

}  // namespace engine
