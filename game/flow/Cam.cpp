#include "game/flow/Cam.h"

namespace Vornik {

void Cam::Wake() {
    VnBehaviour::Wake();
    setCam(this);
}

}  // namespace Vornik
