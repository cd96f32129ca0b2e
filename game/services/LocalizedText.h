#pragma once
#include "engine/core/FieldVisitor.h"
#include "game/services/BaseManager.h"

#include <string>

namespace Vornik::Toolbelt {

// Puts the text with id `key`, in the player's language, into the Text on the same object, and
// again after every language change.
class LocalizedText : public BaseManager {
public:
    std::string key;

    void SetKey(const std::string& k);
    void Refresh();

    void Fields(engine::FieldVisitor& v) override { v("key", key); }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Vornik::Toolbelt
