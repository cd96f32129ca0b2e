#pragma once
#include "engine/core/FieldVisitor.h"
#include "game/services/BaseManager.h"

#include <string>

namespace Vornik::Toolbelt {

// Puts the text of `key`, in the player's language, into the Text on the same object, and again
// after every language change. `key` is a text reference: "tab.shop", or with arguments
// "reward.gems|250" and "stats.unlock_at|@stat.life|3" (see Tr.h).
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
