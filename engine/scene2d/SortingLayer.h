#pragma once
#include <string_view>

namespace engine {

// The world's sorting layers, back to front. The order is fixed: a renderer on a later layer is
// always drawn over one on an earlier layer, whatever their sorting orders. Fighters stand on
// "Characters"; the ally slot behind the hero draws on "AllyBehind" and the one in front on
// "AllyFront", so the three overlap the same way wherever they stand.
enum class SortingLayer { Background, Default, AllyBehind, Characters, AllyFront, Effects, Foreground };

// The names content uses, index = value.
inline constexpr const char* kSortingLayerNames[] = {"Background", "Default", "AllyBehind", "Characters",
                                                     "AllyFront",  "Effects", "Foreground"};

const char* SortingLayerName(SortingLayer layer);
// False, leaving `out` as it was, for a name that is not one of the layers (names are case-sensitive).
bool SortingLayerFromName(std::string_view name, SortingLayer& out);

}  // namespace engine
