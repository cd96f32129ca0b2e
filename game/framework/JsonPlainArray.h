/*
 * Turns a vector into bare JSON array text and back by way of a one-field record, whose key is cut
 * off after writing and put back before reading.
 */
#pragma once
#include "engine/core/RecordJson.h"

#include <string>
#include <vector>

namespace Vornik {

// Bare arrays: the text of {"data":[...]} without its first 8 characters and its closing brace.
class JsonPlainArray {
public:
    template <typename T>
    struct ObjectJson {
        std::vector<T> data;
        void Fields(engine::FieldVisitor& v) { v("data", data); }
    };

    template <typename T>
    static std::string ToJson(const std::vector<T>& data) {
        ObjectJson<T> o{data};
        const std::string s = engine::RecordJson::ToJson(o);
        // The length drops 9 characters, 8 in front and 1 behind: {"data":[1,2]} has 14 and leaves
        // the 5 of [1,2]. This needs the record written without spaces.
        return s.substr(8, s.size() - 9);
    }
    template <typename T>
    static std::vector<T> FromJson(const std::string& str, bool* ok = nullptr) {
        ObjectJson<T> o;
        const bool good = engine::RecordJson::FromJson("{\"data\":" + str + "}", o);
        if (ok) *ok = good;
        return good ? std::move(o.data) : std::vector<T>{};
    }
};

}  // namespace Vornik
