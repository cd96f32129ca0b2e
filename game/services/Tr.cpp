/*
 * Turns text keys into display strings in three layers. TrRef splits a content reference at its
 * bars and translates the arguments marked with '@', Tr looks a key up, and FillPlaceholders puts
 * the arguments into the pattern found. Tr asks the I18nManager of the current VnManager when
 * there is one, and otherwise uses a table cached per content folder.
 */
#include "game/services/Tr.h"

#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "game/services/I18nManager.h"
#include "game/services/VnManager.h"

#include <map>
#include <vector>

namespace Vornik {

namespace {

// The English table of a content folder, read once per folder, for worlds without the services.
const Toolbelt::I18nManager::Table* FallbackTable(engine::World& world) {
    // Entries are never erased and map nodes do not move, so the returned pointer stays valid when
    // other folders are added.
    static std::map<std::string, Toolbelt::I18nManager::Table> tables;
    auto it = tables.find(world.contentRoot());
    if (it == tables.end()) {
        Toolbelt::I18nManager::Table table;
        std::string text, error;
        std::vector<std::string> errors;
        // Errors are dropped here. A failed read still stores an empty table, so the file is not
        // tried again and keys show as themselves.
        if (engine::Content::ReadText(world, "Strings/en", text, error))
            Toolbelt::I18nManager::ParseTable(text, "Strings/en", table, errors);
        it = tables.emplace(world.contentRoot(), std::move(table)).first;
    }
    return &it->second;
}

}  // namespace

std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Only one digit fits between the braces, so "{10}" is copied as plain text. Inserted
        // arguments are not scanned again: an argument that contains "{1}" keeps it.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(pattern[i + 1] - '0');
            if (n < args.size()) {
                out += *(args.begin() + n);
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string Tr(const engine::Component& from, std::string_view key,
               std::initializer_list<std::string_view> args) {
    const std::string id(key);
    Toolbelt::VnManager* m = Toolbelt::VnManager::instance.Get();
    if (Toolbelt::I18nManager* i18n = m ? m->i18nManager() : nullptr)
        return FillPlaceholders(i18n->GetString(id), args);
    const Toolbelt::I18nManager::Table* table = FallbackTable(from.world());
    auto it = table->strings.find(id);
    return FillPlaceholders(it == table->strings.end() ? std::string_view(id) : std::string_view(it->second),
                            args);
}

std::string TrRef(const engine::Component& from, std::string_view reference) {
    if (reference.empty()) return {};
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t bar = reference.find('|', start);
        // "mission.kill|40" gives "mission.kill" and "40"; a trailing bar gives an empty last
        // argument.
        parts.emplace_back(reference.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    for (size_t i = 1; i < parts.size(); ++i)
        if (!parts[i].empty() && parts[i][0] == '@')
            parts[i] = Tr(from, std::string_view(parts[i]).substr(1));
    // Up to four arguments: more than any text of the game takes.
    auto arg = [&](size_t i) { return i < parts.size() ? std::string_view(parts[i]) : std::string_view(); };
    // Fetched without arguments, so the placeholders survive for the fill below.
    const std::string text = Tr(from, parts[0]);
    // The list must have exactly as many arguments as the reference, because an empty extra one
    // would erase its placeholder instead of leaving it visible.
    switch (parts.size()) {
        case 1:
            return text;
        case 2:
            return FillPlaceholders(text, {arg(1)});
        case 3:
            return FillPlaceholders(text, {arg(1), arg(2)});
        case 4:
            return FillPlaceholders(text, {arg(1), arg(2), arg(3)});
        default:
            return FillPlaceholders(text, {arg(1), arg(2), arg(3), arg(4)});
    }
}

}  // namespace Vornik
