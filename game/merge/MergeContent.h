#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Vornik {

// The merge board's records under content/Items/ (item kinds, the rules, the start layout) are
// read as plain records when the game starts, not built as templates, so the template check never
// sees them. This reads each the way the game will and reports, one line per problem: text that
// is not the record (a price of "free"), an item kind without a guid or with a guid another kind
// has, a sprite that is not there, a rule, layout, drop table or chest naming a kind that does not
// exist, and a kind no player can ever get on the board.
void CheckMergeContent(engine::World& world, std::vector<std::string>& errors);

}  // namespace Vornik
