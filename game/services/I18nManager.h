#pragma once
#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/services/BaseManager.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vornik::Toolbelt {

class LocalizedText;

// The game's texts in the player's language. One table per language, content/Strings/<code>.json:
//   { "language": "fr", "name": "Français", "flag": "Shapes/FlagFr", "strings": { "id": "texte", ... } }
// The languages and their order come from the configuration (Languages, DefaultLanguage); the
// player's choice is kept in the services data store. A text missing from the current language
// falls back to the default language, then to its id (logged once), so nothing shows blank.
class I18nManager : public BaseManager {
public:
    struct Table {
        std::string code;
        std::string name;
        engine::TemplateRef flag;
        std::unordered_map<std::string, std::string> strings;
    };

    std::string GetString(const std::string& key);
    // Whether any table knows the id.
    bool HasString(const std::string& key);
    // The current language's code.
    std::string GetLanguage();
    const std::vector<std::string>& Languages();
    // Moves to the next language (wrapping after the last), stores it and refreshes every text.
    void NextLanguages();
    // Switches to a language by code; false (nothing changes) for one without a table.
    bool SetLanguage(const std::string& code);
    // The current language's flag sprite (may be empty) and its own name ("Français").
    engine::TemplateRef GetCurrentStrite();
    std::string GetLanguageName();

    // Raised after a language change, once the registered texts have been refreshed.
    engine::Event<> onLanguageChanged;

    // Localised texts register themselves while enabled.
    void Register(LocalizedText& text);
    void Unregister(LocalizedText& text);
    void RefreshTexts();

    // Reads one table's file text; every problem goes to `errors`, naming the file.
    static bool ParseTable(const std::string& text, const std::string& path, Table& out,
                           std::vector<std::string>& errors);

    void Wake() override;

private:
    void EnsureLoaded();
    const Table* Find(const std::string& code) const;

    bool _loaded = false;
    std::vector<std::string> _languages;
    std::vector<Table> _tables;
    std::string _current;
    std::string _default;
    std::vector<engine::Ref<LocalizedText>> _texts;
    std::unordered_set<std::string> _reportedMissing;
};

}  // namespace Vornik::Toolbelt
