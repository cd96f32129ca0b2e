/*
 * Turns colour text from content into a Color. FromName is the wider entry: text starting with '#'
 * goes to FromHex, anything else is looked up in a fixed table without regard to case. Both write
 * the result only on success, so a caller can preset a default.
 */
#include "engine/render/Color.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

// The value 0..15, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

// The names rich text commonly uses; values are the familiar web colours.
constexpr std::array kNamed = {
    NamedColor{"black", Color::FromBytes(0, 0, 0)},
    NamedColor{"white", Color::FromBytes(255, 255, 255)},
    NamedColor{"red", Color::FromBytes(255, 0, 0)},
    NamedColor{"green", Color::FromBytes(0, 128, 0)},
    NamedColor{"lime", Color::FromBytes(0, 255, 0)},
    NamedColor{"blue", Color::FromBytes(0, 0, 255)},
    NamedColor{"yellow", Color::FromBytes(255, 255, 0)},
    NamedColor{"orange", Color::FromBytes(255, 165, 0)},
    NamedColor{"purple", Color::FromBytes(128, 0, 128)},
    NamedColor{"magenta", Color::FromBytes(255, 0, 255)},
    NamedColor{"cyan", Color::FromBytes(0, 255, 255)},
    NamedColor{"aqua", Color::FromBytes(0, 255, 255)},
    NamedColor{"grey", Color::FromBytes(128, 128, 128)},
    NamedColor{"gray", Color::FromBytes(128, 128, 128)},
    NamedColor{"silver", Color::FromBytes(192, 192, 192)},
    NamedColor{"brown", Color::FromBytes(165, 42, 42)},
    NamedColor{"maroon", Color::FromBytes(128, 0, 0)},
    NamedColor{"navy", Color::FromBytes(0, 0, 128)},
    NamedColor{"olive", Color::FromBytes(128, 128, 0)},
    NamedColor{"teal", Color::FromBytes(0, 128, 128)},
};

// The casts are needed because std::tolower is undefined for negative values, which a signed char
// gives for non-ASCII bytes.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool Color::FromHex(std::string_view hex, Color& out) {
    if (hex.empty() || hex[0] != '#') return false;
    hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 255, so the six-digit form is opaque.
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Two digits make a byte: "#FF8000" gives 255, 8 * 16 + 0 = 128 and 0, with alpha left at
        // 255.
        bytes[i / 2] = hi * 16 + lo;
    }
    out = FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

bool Color::FromName(std::string_view name, Color& out) {
    // A malformed hex colour fails here and is not tried as a name.
    if (!name.empty() && name[0] == '#') return FromHex(name, out);
    for (const auto& named : kNamed) {
        if (EqualsIgnoreCase(named.name, name)) {
            out = named.color;
            return true;
        }
    }
    return false;
}

}  // namespace engine
