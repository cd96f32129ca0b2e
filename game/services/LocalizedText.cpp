/*
 * Fills the Text on the same object from a key. While enabled it is on the language manager's list
 * and is refreshed on language changes; enabling refreshes too, which catches a change made while
 * it was disabled.
 */
#include "game/services/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/services/I18nManager.h"
#include "game/services/Tr.h"
#include "game/services/VnManager.h"

namespace Vornik::Toolbelt {

namespace {
I18nManager* Strings(const BaseManager& c) {
    VnManager* m = c.vnManager();
    return m ? m->i18nManager() : nullptr;
}
}  // namespace

void LocalizedText::SetKey(const std::string& k) {
    key = k;
    Refresh();
}

void LocalizedText::Refresh() {
    I18nManager* i18n = Strings(*this);
    engine::Text* text = gameObject()->GetComponent<engine::Text>();
    // With an empty key the Text keeps its present content.
    if (i18n && text && !key.empty()) text->SetText(TrRef(*this, key));
}

void LocalizedText::OnEnable() {
    if (I18nManager* i18n = Strings(*this)) i18n->Register(*this);
    Refresh();
}

void LocalizedText::OnDisable() {
    if (I18nManager* i18n = Strings(*this)) i18n->Unregister(*this);
}

}  // namespace Vornik::Toolbelt
