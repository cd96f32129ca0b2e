#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Vornik::Toolbelt {

// The texts a player reads, checked over the whole content folder:
// - every table in Strings/ has the same ids as every other, and no empty text;
// - English texts use English punctuation (no space before "!", "?", ":" or ";") and say "Tap";
// - no Text in a template or the scene carries a letter of its own: its words come from a key
//   (LocalizedText) or from code;
// - every text reference in content (LocalizedText.key and the fields listed in TextCheck.cpp), and
//   every id that code asks for (kCodeTextKeys), is in every table, with its '@' arguments.
// One line per problem goes to `errors`, naming the file.
void CheckTexts(engine::World& world, std::vector<std::string>& errors);

// The ids that code passes to Tr: a new one goes here and into both tables.
extern const std::vector<std::string> kCodeTextKeys;

}  // namespace Vornik::Toolbelt
