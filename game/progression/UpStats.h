#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <string>

namespace engine {
class Text;
}

namespace Vornik {

// One stat upgrade row of the HUD. For now it shows its title; its level, price and purchase are
// still to come. `title` is also the prefix of the row's saved level key (title + "Level").
class UpStats : public VnBehaviour {
public:
    std::string title;
    engine::Ref<engine::Text> tTitle;

    // Refreshes lock, price, title and affordability (after every change of coins).
    void UpdateUpgrade() {}

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Vornik
