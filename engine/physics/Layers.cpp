/*
 * Translates between layer names, numbers and bit masks using one fixed table indexed by layer
 * number. LayerFromName does the matching for both LayerMask and ParseLayer, and their error
 * messages list the names through KnownLayerNames.
 */
#include "engine/physics/Layers.h"

#include "engine/compat/CharConv.h"
#include "engine/core/Log.h"


namespace engine {
namespace {

// Index = layer number; null = unnamed.
// clang-format off
constexpr const char* kNames[kLayerCount] = {
    "Default", "TransparentFX", "IgnoreRaycast", nullptr, "Water", "UI", nullptr, nullptr,  // 0..7
    "MapStep", "Enemy", "Ally", "Hero", "Ground",                                           // 8..12
};
// clang-format on

}  // namespace

int LayerFromName(std::string_view name) {
    // Unnamed slots must be skipped before comparing, since a null pointer can't be turned into a
    // string_view.
    for (int i = 0; i < kLayerCount; ++i)
        if (kNames[i] && name == kNames[i]) return i;
    return -1;
}

const char* LayerName(int layer) {
    if (layer < 0 || layer >= kLayerCount || !kNames[layer]) return "";
    return kNames[layer];
}

// {"Enemy", "Hero"} sets bits 9 and 11, giving 0xA00. If no name is known the mask is 0.
uint32_t LayerMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = LayerFromName(name);
        if (layer < 0) {
            Log::Error("LayerMask: unknown layer \"{}\" ignored (known layers: {})", name, KnownLayerNames());
            continue;
        }
        mask |= LayerBit(layer);
    }
    return mask;
}

std::string KnownLayerNames() {
    std::string out;
    for (const char* name : kNames) {
        if (!name) continue;
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

bool ParseLayer(std::string_view text, int& layer, std::string& error) {
    if (const int named = LayerFromName(text); named >= 0) {
        layer = named;
        return true;
    }
    int number = -1;
    // The end check demands that the whole text is a number, so "8x" fails, as does " 8" because
    // from_chars skips no spaces. Unnamed layers such as "20" are accepted.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && number >= 0 &&
        number < kLayerCount) {
        layer = number;
        return true;
    }
    error = "unknown layer \"" + std::string(text) + "\" (known layers: " + KnownLayerNames() +
            ", or a number 0..31)";
    return false;
}

}  // namespace engine
