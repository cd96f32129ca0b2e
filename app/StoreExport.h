#pragma once
#include "engine/store/KvStore.h"

#include <string>
#include <vector>

namespace vornikapp {

// The store tool's file format: one JSON document listing every key with its kind and value.
//   {"format": "vornik-store", "version": 1,
//    "keys": [{"key": "LEVEL1", "kind": "int", "value": 3}, {"key": "SPEED1", "kind": "float", ...}]}
// Floats are written with the shortest digits that read back as the same 32-bit float; NaN and the
// infinities, which JSON has no numbers for, are the strings "nan", "inf" and "-inf".
class StoreExport {
public:
    static constexpr const char* kFormat = "vornik-store";
    static constexpr int kVersion = 1;

    // Fails only for text that JSON cannot carry (bytes that are not UTF-8), naming the key.
    static bool Write(const engine::KvStore& store, std::string& text, std::string& error);
    // Checks the whole document before handing back anything; `error` names the first bad entry.
    static bool Read(const std::string& text, std::vector<engine::KvEntry>& entries, std::string& error);
};

}  // namespace vornikapp
