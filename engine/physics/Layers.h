#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Named physics layers. An object's layer is a number 0..31 (GameObject::layer()); a layer mask has
// bit n set for layer n. The table is fixed: the engine's layers 0..5, the game's from 8, the rest free.
//
//   0 "Default"  1 "TransparentFX"  2 "IgnoreRaycast"  4 "Water"  5 "UI"
//   8 "MapStep"  9 "Enemy"  10 "Ally"  11 "Hero"  12 "Ground"
//
// Names are matched exactly (case matters), as content writes them.

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// Every layer but "IgnoreRaycast", for callers that want the usual "everything" of a ray cast.
inline constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << 2);

// The layer number of a name, or -1 when no layer has it.
int LayerFromName(std::string_view name);
// The name of a layer, or "" for a number with no name (or outside 0..31). Never null.
const char* LayerName(int layer);
// Bits of the named layers. An unknown name is logged as an error and adds no bit, so a typo
// narrows the query instead of widening it.
uint32_t LayerMask(std::initializer_list<std::string_view> names);
// The mask bit of one layer number; 0 outside 0..31 (such an object is never hit).
constexpr uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u;
}

// "Default, TransparentFX, ..." for error messages about an unknown layer name.
std::string KnownLayerNames();

// What content loaders call for an authored "layer" value: a name from the table or a number 0..31
// written as text is turned into the layer number. On failure returns false and leaves a one-line
// reason in `error` (naming the bad value and the known names); `layer` is left untouched.
bool ParseLayer(std::string_view text, int& layer, std::string& error);

}  // namespace engine
