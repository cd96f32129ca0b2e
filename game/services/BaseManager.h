#pragma once
#include "game/framework/VnBehaviour.h"

namespace Vornik::Toolbelt {

// Base of the services layer's components.
class BaseManager : public VnBehaviour {};

}  // namespace Vornik::Toolbelt
