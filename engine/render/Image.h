#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Pixels in memory, row by row from the top, each 0xAARRGGBB.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    static constexpr int Red(uint32_t p) { return (p >> 16) & 0xFF; }
    static constexpr int Green(uint32_t p) { return (p >> 8) & 0xFF; }
    static constexpr int Blue(uint32_t p) { return p & 0xFF; }
};

// Decodes a PNG file. False, with a message in `error` when given, if it cannot be read.
bool LoadPngPixels(const std::string& path, Image& out, std::string* error = nullptr);

}  // namespace engine
