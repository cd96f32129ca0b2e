#pragma once
#include "engine/math/Vec.h"
#include "engine/ui/PointerEventData.h"
#include "game/framework/Singleton.h"

#include <functional>
#include <vector>

namespace Vornik {

// The interface elements under a screen point, nearest first (the merge board finds the cell under a
// dropped item this way). One pointer event and one hit list are reused for every query, so the
// callback must use the hits during the call and not keep the list; queries are not re-entrant.
class Raycaster : public Singleton<Raycaster> {
public:
    using Results = std::function<void(const std::vector<engine::RaycastResult>&)>;

    // Needs the Raycaster in the scene, after its first frame.
    static void Raycast(engine::Vec2 focus, const Results& results);

    void Start() override;

private:
    engine::PointerEventData _pointerEventData;
    std::vector<engine::RaycastResult> _raycastResult;
    bool _ready = false;
};

}  // namespace Vornik
