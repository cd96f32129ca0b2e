/*
 * Turns a key-value store into JSON text and back, leaving files and the store's contents alone.
 * Write walks the store's keys, and ValueJson and FloatJson shape each value; Read checks the
 * header first, then passes each entry's value to ReadValue. The kind is stored beside the value
 * because a JSON number alone does not say which kind it was, so both directions must agree on the
 * kind names and on the three float strings. Either function fills its result only at the end, so
 * on failure just the error text has changed.
 */
#include "app/StoreExport.h"
#include "engine/compat/CharConv.h"

#include "engine/core/JsonParse.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <limits>
#include <set>

namespace vornikapp {
namespace {

using Json = nlohmann::ordered_json;

Json FloatJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // The float's shortest text read as a double prints as that short text ("0.1", not 0.100000001490116).
    // Should that double not round back to the same float, the exact widening is used instead.
    std::string text = engine::KvStore::Text(f);
    // A failed parse leaves 0 here, which the check below replaces with the exact value.
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    // The sign is compared separately because -0.0 equals 0.0, so a lost minus would pass the
    // first test. Widening a float to a double is exact.
    if (static_cast<float>(d) != f || std::signbit(d) != std::signbit(f)) d = f;
    return d;
}

Json ValueJson(const engine::KvValue& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) return FloatJson(*f);
    return std::get<std::string>(value);
}

// Reads an entry's value for its kind, or says what is wrong with it.
bool ReadValue(const std::string& kind, const Json& v, engine::KvValue& out, std::string& problem) {
    if (kind == "int") {
        // A number written with a point, such as 3.0, is held as floating point and refused here,
        // even though its value is whole.
        if (v.is_number_integer()) {
            // Unsigned values above INT64_MAX are clamped so that they still fail the range test.
            // Without this, 18446744073709551615 would convert to -1 and be accepted.
            int64_t i =
                v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX ? INT64_MAX : v.get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) {
                out = static_cast<int32_t>(i);
                return true;
            }
            problem = "is out of range for an int (32-bit)";
            return false;
        }
        problem = "must be a whole number for kind int";
        return false;
    }
    if (kind == "float") {
        if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            if (s == "nan")
                out = std::numeric_limits<float>::quiet_NaN();
            else if (s == "inf")
                out = std::numeric_limits<float>::infinity();
            else if (s == "-inf")
                out = -std::numeric_limits<float>::infinity();
            else {
                problem = "must be a number (or \"nan\", \"inf\", \"-inf\") for kind float";
                return false;
            }
            return true;
        }
        if (!v.is_number()) {
            problem = "must be a number for kind float";
            return false;
        }
        // Whole numbers are accepted for floats too, so 3 reads as 3.0.
        double d = v.get<double>();
        // The export writes the largest float as 3.4028235e38, a shade above FLT_MAX as a double;
        // anything that rounds to a finite float is one, only what rounds past it is too big.
        constexpr double kRoundsPastFloat = 3.4028235677973366e38;  // FLT_MAX + half its last step
        // The limit itself is refused because a tie there rounds up to infinity. So 3.4028235e38
        // passes and becomes FLT_MAX, while 3.5e38 is refused.
        if (!std::isfinite(d) || std::fabs(d) >= kRoundsPastFloat) {
            problem = "is out of range for a float (32-bit)";
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }
    if (kind == "string") {
        if (!v.is_string()) {
            problem = "must be a JSON string for kind string";
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    problem = fmt::format("has unknown kind \"{}\" (int, float or string)", kind);
    return false;
}

}  // namespace

bool StoreExport::Write(const engine::KvStore& store, std::string& text, std::string& error) {
    Json keys = Json::array();
    for (const std::string& key : store.Keys()) {
        auto value = store.Get(key);
        if (!value) continue;
        Json entry = {{"key", key},
                      {"kind", engine::KvStore::KindName(engine::KvStore::KindOf(*value))},
                      {"value", ValueJson(*value)}};
        // A trial dump of each entry lets the error name the offending key; the dump of the whole
        // document could not tell which one it was.
        try {
            (void)entry.dump();
        } catch (const Json::exception&) {
            // The key may itself hold the bad bytes, so they are replaced here to keep the message
            // from throwing as well.
            error = fmt::format("key \"{}\" holds bytes that are not UTF-8 text, which JSON cannot carry",
                                Json(key).dump(-1, ' ', false, Json::error_handler_t::replace));
            return false;
        }
        keys.push_back(std::move(entry));
    }
    Json doc = {{"format", kFormat}, {"version", kVersion}, {"keys", std::move(keys)}};
    text = doc.dump(2) + "\n";
    return true;
}

bool StoreExport::Read(const std::string& text, std::vector<engine::KvEntry>& entries, std::string& error) {
    Json doc;
    if (std::string why; !engine::ParseJson(text, doc, &why)) {
        error = fmt::format("not valid JSON ({})", why);
        return false;
    }
    // The object test comes first because value() throws on other JSON types. A missing field
    // gives null, which never equals the expected one.
    if (!doc.is_object() || doc.value("format", Json()) != kFormat) {
        error = fmt::format("not a store export (\"format\" must be \"{}\")", kFormat);
        return false;
    }
    if (doc.value("version", Json()) != kVersion) {
        error = fmt::format("unsupported export version {} (this game reads {})",
                            doc.value("version", Json()).dump(), kVersion);
        return false;
    }
    auto keys = doc.find("keys");
    if (keys == doc.end() || !keys->is_array()) {
        error = "\"keys\" must be an array";
        return false;
    }

    std::vector<engine::KvEntry> read;
    std::set<std::string> seen;
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& e = (*keys)[i];
        auto where = [&] { return fmt::format("entry {}", i + 1); };
        // Presence is tested before indexing, since operator[] on a const object requires the key
        // to exist.
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string()) {
            error = where() + ": needs a string \"key\"";
            return false;
        }
        std::string key = e["key"].get<std::string>();
        auto named = [&] { return fmt::format("entry {} (\"{}\")", i + 1, key); };
        if (!e.contains("kind") || !e["kind"].is_string() || !e.contains("value")) {
            error = named() + ": needs a string \"kind\" and a \"value\"";
            return false;
        }
        if (!seen.insert(key).second) {
            error = named() + ": the key appears twice";
            return false;
        }
        // The zero is a placeholder that ReadValue overwrites when it succeeds.
        engine::KvEntry entry{key, int32_t{0}};
        std::string problem;
        if (!ReadValue(e["kind"].get<std::string>(), e["value"], entry.value, problem)) {
            error = named() + ": value " + problem;
            return false;
        }
        read.push_back(std::move(entry));
    }
    // Replaces whatever the caller's vector held; an empty "keys" array succeeds with no entries.
    entries = std::move(read);
    return true;
}

}  // namespace vornikapp
