/*
 * Loads one string table per configured language and serves texts from them by id. Loading happens
 * once, on waking or on the first public call that needs the tables, whichever comes first.
 * Changing the language stores the choice, refreshes the registered texts and then tells the
 * listeners. The platform's own screens draw on the same tables through a callback set up during
 * loading.
 */
#include "game/services/I18nManager.h"

#include "engine/core/Content.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/services/LocalizedText.h"
#include "game/services/ToolbeltLog.h"
#include "game/services/VnDataManager.h"
#include "game/services/VnManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Vornik::Toolbelt {

namespace {
constexpr const char* kStringsFolder = "Strings/";
}

bool I18nManager::ParseTable(const std::string& text, const std::string& path, Table& out,
                             std::vector<std::string>& errors) {
    const size_t before = errors.size();
    const std::string file = path + ".json: ";
    nlohmann::json j;
    if (std::string why; !engine::ParseJson(text, j, &why)) {
        errors.push_back(file + "not valid JSON: " + why);
        return false;
    }
    if (!j.is_object()) {
        errors.push_back(file + "expected a JSON object");
        return false;
    }
    // Filled locally and moved to `out` at the end, so a refused file leaves the caller's table
    // untouched.
    Table t;
    for (auto& [k, v] : j.items()) {
        if (k == "language" || k == "name" || k == "flag") {
            if (!v.is_string())
                errors.push_back(file + k + ": expected a string");
            else if (k == "language")
                t.code = v.get<std::string>();
            else if (k == "name")
                t.name = v.get<std::string>();
            else
                t.flag.path = v.get<std::string>();
        } else if (k == "strings") {
            if (!v.is_object()) {
                errors.push_back(file + "strings: expected an object of text id → text");
                // Goes on with the remaining members, so that one pass reports as many problems as
                // it can.
                continue;
            }
            for (auto& [id, s] : v.items()) {
                if (s.is_string())
                    t.strings[id] = s.get<std::string>();
                else
                    errors.push_back(file + "strings." + id + ": expected a string");
            }
        } else {
            errors.push_back(file + k + ": unknown field");
        }
    }
    if (t.code.empty()) errors.push_back(file + "language: missing");
    if (errors.size() != before) return false;
    out = std::move(t);
    return true;
}

void I18nManager::Wake() {
    BaseManager::Wake();
    EnsureLoaded();
}

void I18nManager::EnsureLoaded() {
    if (_loaded) return;
    // Set before the work, so a call that comes back here during loading returns at once, and a
    // load that found no usable table is not tried again.
    _loaded = true;
    const VnManager* m = vnManager();
    // Stands in for the facade's configuration when there is no facade; it must live as long as
    // the reference below.
    const VnConfig defaults;
    const VnConfig& config = m ? m->vnConfig : defaults;
    _default = config.DefaultLanguage;
    for (const std::string& code : config.Languages) {
        const std::string path = kStringsFolder + code;
        std::string text, error;
        std::vector<std::string> errors;
        Table t;
        if (!engine::Content::ReadText(world(), path, text, error)) {
            engine::Log::Error("[Toolbelt] language '{}' has no strings: {}", code, error);
            // A language that cannot be read or parsed is left out of both `_tables` and
            // `_languages`, which keeps the two lists in step.
            continue;
        }
        if (!ParseTable(text, path, t, errors)) {
            for (const auto& e : errors) engine::Log::Error("[Toolbelt] strings: {}", e);
            continue;
        }
        if (t.code != code)
            engine::Log::Warn("[Toolbelt] {}.json says it is '{}'; it is used as '{}'", path, t.code, code);
        // The configured code wins over the one in the file, because the stored choice and the
        // default are looked up by configured code.
        t.code = code;
        _tables.push_back(std::move(t));
        _languages.push_back(code);
    }
    const VnDataManager* d = m ? m->dataManager() : nullptr;
    const std::string stored = d && d->HasLanguage() ? d->GetLanguage() : std::string();
    // The stored choice comes first, then the default, then the first language loaded. If \"de\"
    // is stored but has no table and the default \"en\" has one, \"en\" is used. With no tables at
    // all the code stays empty.
    _current = Find(stored)     ? stored
               : Find(_default) ? _default
                                : (_languages.empty() ? "" : _languages.front());
    // The platform's own screens (adverts, consent, rating) speak the same language.
    engine::Ref<I18nManager> self(this);
    // The callback holds a reference and tests it on each call, since the platform may ask after
    // this component is gone. An id that no table knows gives an empty string rather than the id
    // itself.
    world().Service<engine::Platform>().SetTextSource([self](const std::string& id) -> std::string {
        I18nManager* i = self.Get();
        return i && i->HasString(id) ? i->GetString(id) : std::string();
    });
    ToolbeltLog("I18nManager : language " + _current);
}

const I18nManager::Table* I18nManager::Find(const std::string& code) const {
    for (const Table& t : _tables)
        if (t.code == code) return &t;
    return nullptr;
}

std::string I18nManager::GetString(const std::string& key) {
    EnsureLoaded();
    // Either lookup may be null. When the current language is the default, the same table is
    // simply searched twice.
    for (const Table* t : {Find(_current), Find(_default)})
        if (t)
            if (auto it = t->strings.find(key); it != t->strings.end()) return it->second;
    // The insert succeeds just the first time for a key, which limits the warning to one per id.
    if (_reportedMissing.insert(key).second) engine::Log::Warn("[Toolbelt] no text for '{}'", key);
    return key;
}

// Looks through every loaded table, while GetString reads the current and default ones, so true
// means that the id exists in some language.
bool I18nManager::HasString(const std::string& key) {
    EnsureLoaded();
    for (const Table& t : _tables)
        if (t.strings.count(key)) return true;
    return false;
}

std::string I18nManager::GetLanguage() {
    EnsureLoaded();
    return _current;
}

const std::vector<std::string>& I18nManager::Languages() {
    EnsureLoaded();
    return _languages;
}

void I18nManager::NextLanguages() {
    EnsureLoaded();
    if (_languages.empty()) return;
    auto it = std::find(_languages.begin(), _languages.end(), _current);
    // With three languages and the last one current, (2 + 1) % 3 gives 0, the first. The empty
    // check above also keeps the modulo from dividing by zero.
    const size_t next =
        it == _languages.end() ? 0 : (static_cast<size_t>(it - _languages.begin()) + 1) % _languages.size();
    SetLanguage(_languages[next]);
}

bool I18nManager::SetLanguage(const std::string& code) {
    EnsureLoaded();
    if (!Find(code)) return false;
    const bool changed = code != _current;
    _current = code;
    // Stored even when the language stays the same, so picking the language already in use turns a
    // default into an explicit choice.
    if (VnManager* m = vnManager(); m && m->dataManager()) m->dataManager()->SetLanguage(code);
    // `_current` is already switched here, so the texts, the world and the listeners all read the
    // new language.
    if (changed) {
        RefreshTexts();
        world().TextsChanged();
        onLanguageChanged.Invoke();
    }
    return true;
}

engine::TemplateRef I18nManager::GetCurrentStrite() {
    EnsureLoaded();
    const Table* t = Find(_current);
    return t ? t->flag : engine::TemplateRef{};
}

std::string I18nManager::GetLanguageName() {
    EnsureLoaded();
    const Table* t = Find(_current);
    // A table without a name shows its code instead.
    return t ? (t->name.empty() ? t->code : t->name) : std::string();
}

// A text already on the list is not added again, so a language change refreshes it once.
void I18nManager::Register(LocalizedText& text) {
    for (const auto& r : _texts)
        if (r.Get() == &text) return;
    _texts.emplace_back(&text);
}

void I18nManager::Unregister(LocalizedText& text) {
    // Dead references are dropped along the way.
    std::erase_if(_texts, [&](const engine::Ref<LocalizedText>& r) { return !r || r.Get() == &text; });
}

void I18nManager::RefreshTexts() {
    std::erase_if(_texts, [](const engine::Ref<LocalizedText>& r) { return !r; });
    auto texts = _texts;  // a refresh may enable or disable texts
    for (auto& r : texts)
        if (LocalizedText* t = r.Get()) t->Refresh();
}

}  // namespace Vornik::Toolbelt
