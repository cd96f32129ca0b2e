#pragma once
#include <cstddef>
#include <fstream>
#include <string>

namespace engine {

// Larger than any file the game reads: a folder or a device can report an end far beyond its data.
constexpr std::streamoff kMaxWholeFileBytes = std::streamoff{1} << 30;

// The whole of a regular file in one read, sized from the file first: copying a stream a
// character at a time cost milliseconds a font at start-up. False when it cannot be opened or
// read whole (a folder, a file that shrank meanwhile); `out` is then left empty.
template <typename Bytes>
bool ReadWholeFile(const std::string& path, Bytes& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxWholeFileBytes || !in.seekg(0)) return false;
    out.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        return false;
    }
    // One more byte than the size said means the file grew or is not a plain file.
    if (in.peek() != std::ifstream::traits_type::eof()) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
