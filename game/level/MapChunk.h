#pragma once
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

namespace Vornik {

// One piece of scrolling ground. The map keeps three alive and recycles them.
class MapChunk : public VnBehaviour {
public:
    // Length along x: the end marker's local x, so authors size chunks in content (0 without one).
    float Lenght() const;
    // Slides the chunk toward −x; speed is world units per second of game time.
    void Move(float speed);

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::GameObject> _endOfChunk;
};

}  // namespace Vornik
