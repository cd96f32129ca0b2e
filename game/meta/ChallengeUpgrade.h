#pragma once
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// Marks an upgrade row as one of the challenges panel's disk-priced rows. It holds nothing: the
// row's own UpStats does the work.
class ChallengeUpgrade : public VnBehaviour {};

}  // namespace Vornik
