/*
 * Converts between sorting layers and their content names, with the enum value as the index into
 * one table.
 */
#include "engine/scene2d/SortingLayer.h"

#include <iterator>

namespace engine {

const char* SortingLayerName(SortingLayer layer) {
    const auto i = static_cast<size_t>(layer);
    // A negative value turns into a huge size_t, so this one test covers both ends.
    return i < std::size(kSortingLayerNames) ? kSortingLayerNames[i] : "?";
}

bool SortingLayerFromName(std::string_view name, SortingLayer& out) {
    for (size_t i = 0; i < std::size(kSortingLayerNames); ++i)
        if (name == kSortingLayerNames[i]) {
            out = static_cast<SortingLayer>(i);
            return true;
        }
    return false;
}

}  // namespace engine
