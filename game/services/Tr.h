#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace Vornik {

// The text with id `key` in the player's language (content/Strings), with "{0}", "{1}", ...
// replaced by `args` in order. Every text that code puts on screen comes through here, so a
// language change reaches it: the component writes it again in OnTextsChanged. Without the services
// (a small test scene), the English table of the world's content is read instead, and an id that no
// table knows shows as itself.
std::string Tr(const engine::Component& from, std::string_view key,
               std::initializer_list<std::string_view> args = {});

// A text reference, as content holds it in every field that shows text: a key, optionally followed
// by arguments after '|' ("mission.kill|40"); an argument starting with '@' is itself a key
// ("mission.upgrade_stat|@stat.damage|10"). An empty reference is an empty text.
std::string TrRef(const engine::Component& from, std::string_view reference);

// "{0}", "{1}", ... in `pattern` replaced by `args`; a placeholder without an argument stays as it is.
std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace Vornik
