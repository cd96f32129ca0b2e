#pragma once
#include "game/framework/VnBehaviour.h"
#include "game/progression/Modifier.h"

#include <string>
#include <vector>

namespace Vornik {

// On a skin template: the name shown to the player and the stat modifiers the skin brings.
class SkinInfos : public VnBehaviour {
public:
    std::string visualName;
    std::vector<Modifier> listModifiers;

    void Fields(engine::FieldVisitor& v) override {
        v("visualName", visualName);
        v("listModifiers", listModifiers);
    }
};

}  // namespace Vornik
