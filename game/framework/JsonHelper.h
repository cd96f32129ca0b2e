#pragma once
#include "engine/core/RecordJson.h"

#include <string>
#include <vector>

namespace Vornik {

// Arrays kept inside a wrapper record: {"Items":[...]}.
class JsonHelper {
public:
    template <typename T>
    struct Wrapper {
        std::vector<T> Items;
        void Fields(engine::FieldVisitor& v) { v("Items", Items); }
    };

    template <typename T>
    static std::string ToJson(const std::vector<T>& array) {
        Wrapper<T> w{array};
        return engine::RecordJson::ToJson(w);
    }
    // Empty (and `ok` false) for text that is not such a wrapper.
    template <typename T>
    static std::vector<T> FromJson(const std::string& json, bool* ok = nullptr) {
        Wrapper<T> w;
        const bool good = engine::RecordJson::FromJson(json, w);
        if (ok) *ok = good;
        return good ? std::move(w.Items) : std::vector<T>{};
    }
};

}  // namespace Vornik
