/*
 * Converts records to and from JSON text by visiting their fields. Write and Read take a callback
 * that walks the fields against a visitor: a Writer that builds a document, or a Reader that fills
 * the fields from a parsed one. Both keep a stack of open containers, so Begin and End calls must
 * pair up and nest, and a null name stands for an array element. On reading, the first wrong type
 * stops later fields from changing, while out-of-range numbers are clamped and reported in one
 * warning.
 */
#include "engine/core/RecordJson.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <type_traits>

namespace engine::RecordJson {
namespace {

using ojson = nlohmann::ordered_json;

// The top of _stack is the container being filled. The pointers reach into _root, so a parent must
// gain no member or element until the child above it is popped: growth could move the child.
class Writer final : public FieldVisitor {
public:
    Writer() { _stack.push_back(&_root); }
    ojson& Result() { return _root; }
    void Value(const char* n, bool& v) override { Put(n, v); }
    void Value(const char* n, int& v) override { Put(n, v); }
    void Value(const char* n, int64_t& v) override { Put(n, v); }
    // A save must never hold NaN or infinity (JSON has no such numbers); they are written as 0.
    void Value(const char* n, float& v) override { Put(n, std::isfinite(v) ? v : 0.0f); }
    void Value(const char* n, double& v) override { Put(n, std::isfinite(v) ? v : 0.0); }
    void Value(const char* n, std::string& v) override { Put(n, v); }
    void Value(const char* n, Vec2& v) override { Put(n, ojson{{"x", v.x}, {"y", v.y}}); }
    void Value(const char* n, Vec3& v) override { Put(n, ojson{{"x", v.x}, {"y", v.y}, {"z", v.z}}); }
    void Value(const char* n, Rgba& v) override { Put(n, ojson{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}}); }
    void Value(const char* n, TemplateRef& v) override { Put(n, v.path); }
    void Value(const char* n, RefBase&, const RefBinder&) override { Put(n, nullptr); }  // live references are not saved
    // Enums are stored by number and their names are ignored, so renumbering an enum changes what
    // existing saves mean.
    void Enum(const char* n, int& v, const char*const*, int) override { Put(n, v); }
    bool BeginRecord(const char* n) override {
        _stack.push_back(&Put(n, ojson::object()));
        return true;
    }
    void EndRecord() override { _stack.pop_back(); }
    // The size is not stored; elements are appended through Put with a null name.
    bool BeginArray(const char* n, size_t&) override {
        _stack.push_back(&Put(n, ojson::array()));
        return true;
    }
    void EndArray() override { _stack.pop_back(); }

private:
    // Returns the place the value now occupies in the tree, not the argument, because BeginRecord
    // and BeginArray push that address to fill it in later.
    ojson& Put(const char* n, ojson value) {
        ojson& top = *_stack.back();
        if (!n) {
            top.push_back(std::move(value));
            return top.back();
        }
        top[n] = std::move(value);
        return top[n];
    }
    ojson _root = ojson::object();
    std::vector<ojson*> _stack;
};

// Its frames point into the parsed document, which must outlive it. Fields other than arrays keep
// their present value when their member is missing or null.
class Reader final : public FieldVisitor {
public:
    explicit Reader(const ojson& root) { _stack.push_back({&root, 0}); }
    std::string error;
    std::string clamped;  // fields brought into range, for one warning per record

    void Value(const char* n, bool& v) override {
        if (auto* j = Get(n)) {
            // Integers are accepted as well, 0 as false and others as true; 1.0 is a
            // floating-point number and is refused.
            if (j->is_boolean()) v = j->get<bool>();
            else if (j->is_number_integer()) v = j->get<int64_t>() != 0;
            else Bad(n);
        }
    }
    void Value(const char* n, int& v) override { Int(n, v); }
    void Value(const char* n, int64_t& v) override { Int(n, v); }
    void Value(const char* n, float& v) override { Num(n, v); }
    void Value(const char* n, double& v) override { Num(n, v); }
    void Value(const char* n, std::string& v) override {
        if (auto* j = Get(n)) {
            if (j->is_string()) v = j->get<std::string>();
            else Bad(n);
        }
    }
    void Value(const char* n, Vec2& v) override {
        if (auto* j = Get(n)) {
            if (j->is_object()) {
                // A component missing from the object keeps its value, so {"x":1} changes x alone.
                v.x = j->value("x", v.x);
                v.y = j->value("y", v.y);
            } else Bad(n);
        }
    }
    void Value(const char* n, Vec3& v) override {
        if (auto* j = Get(n)) {
            if (j->is_object()) {
                v.x = j->value("x", v.x);
                v.y = j->value("y", v.y);
                v.z = j->value("z", v.z);
            } else Bad(n);
        }
    }
    void Value(const char* n, Rgba& v) override {
        if (auto* j = Get(n)) {
            if (j->is_object()) {
                v.r = j->value("r", v.r);
                v.g = j->value("g", v.g);
                v.b = j->value("b", v.b);
                v.a = j->value("a", v.a);
            } else Bad(n);
        }
    }
    void Value(const char* n, TemplateRef& v) override {
        if (auto* j = Get(n)) {
            if (j->is_string()) v.path = j->get<std::string>();
            else Bad(n);
        }
    }
    // The value is ignored, but inside an array Get still steps past it, so the elements after it
    // stay aligned.
    void Value(const char* n, RefBase&, const RefBinder&) override { Get(n); }
    void Enum(const char* n, int& v, const char* const*, int) override { Int(n, v); }
    bool BeginRecord(const char* n) override {
        auto* j = Get(n);
        if (!j) return false;
        if (!j->is_object()) {
            Bad(n);
            return false;
        }
        // Pushed only on success: after a false result there is no frame for EndRecord to pop.
        _stack.push_back({j, 0});
        return true;
    }
    void EndRecord() override { _stack.pop_back(); }
    bool BeginArray(const char* n, size_t& size) override {
        // Static because the frame pushed below keeps a pointer to it after this call returns.
        static const ojson kEmpty = ojson::array();
        const ojson* j = Get(n);
        if (!j) {
            // Get also returns null after an earlier error. Without this test the array would then
            // read as empty and lose its contents.
            if (!error.empty()) return false;
            // An absent array reads as empty, not as "keep whatever was there".
            j = &kEmpty;
        }
        if (!j->is_array()) {
            Bad(n);
            return false;
        }
        size = j->size();
        _stack.push_back({j, 0});
        return true;
    }
    void EndArray() override { _stack.pop_back(); }

private:
    // One open container; `next` is the position of the next element and is used only for arrays.
    struct Frame {
        const ojson* node;
        size_t next;
    };
    const ojson* Get(const char* n) {
        // Once an error is set, every lookup comes back empty, so the rest of the visit runs
        // through without touching more fields.
        if (!error.empty()) return nullptr;
        Frame& f = _stack.back();
        // Elements are handed out in order, and past the end the result is null. A null element is
        // returned as it is, unlike a null member, which counts as absent.
        if (!n) return f.node->is_array() && f.next < f.node->size() ? &(*f.node)[f.next++] : nullptr;
        if (!f.node->is_object()) return nullptr;
        auto it = f.node->find(n);
        if (it == f.node->end() || it->is_null()) return nullptr;
        return &*it;
    }
    void Bad(const char* n) {
        if (error.empty()) error = std::string("wrong type for '") + (n ? n : "element") + "'";
    }
    // Out-of-range numbers (an edited save, a field widened or narrowed between versions) are
    // brought to the nearest value the field holds rather than wrapped or cast undefinedly.
    template <typename I>
    void Int(const char* n, I& v) {
        auto* j = Get(n);
        if (!j) return;
        if (!j->is_number()) return Bad(n);
        constexpr I lo = std::numeric_limits<I>::min();
        constexpr I hi = std::numeric_limits<I>::max();
        // Unsigned must be tested first, because the library's is_number_integer is true for
        // unsigned values too, and one above the int64_t range would turn negative. For an int
        // field, 3000000000 takes this branch and becomes 2147483647; -3000000000 takes the next
        // and becomes -2147483648.
        if (j->is_number_unsigned()) {
            const uint64_t u = j->get<uint64_t>();
            v = u > static_cast<uint64_t>(hi) ? hi : static_cast<I>(u);
            if (u > static_cast<uint64_t>(hi)) Clamped(n, *j);
        } else if (j->is_number_integer()) {
            const int64_t w = j->get<int64_t>();
            v = w < lo ? lo : (w > hi ? hi : static_cast<I>(w));
            if (w < lo || w > hi) Clamped(n, *j);
        } else {
            // Numbers with a fraction or exponent, and integers too large for 64 bits, are held as
            // doubles and arrive here.
            const double d = j->get<double>();
            v = SaturatingCast<I>(d);
            if (d < kLowest<I> || d >= kAbove<I>) Clamped(n, *j);
        }
    }
    template <typename F>
    void Num(const char* n, F& v) {
        auto* j = Get(n);
        if (!j) return;
        if (!j->is_number()) return Bad(n);
        const double d = j->get<double>();
        if constexpr (std::is_same_v<F, float>) {
            v = SaturatingFloat(d);
            // A float field given 1e300 is noted as clamped. A double field needs no such check,
            // since the parser already refuses what a double cannot hold.
            if (std::abs(d) > std::numeric_limits<float>::max()) Clamped(n, *j);
        } else {
            v = d;
        }
    }
    // Records the number as it stood in the text, for example "count = 3000000000", with entries
    // separated by commas.
    void Clamped(const char* n, const ojson& j) {
        if (!clamped.empty()) clamped += ", ";
        clamped += std::string(n ? n : "element") + " = " + j.dump();
    }
    std::vector<Frame> _stack;
};

}  // namespace

std::string Write(const std::function<void(FieldVisitor&)>& fields) {
    Writer w;
    fields(w);
    // dump() without an indent adds no spaces. ArrayToJson depends on that when it cuts exactly
    // five characters, {"a":, off the front.
    return w.Result().dump();
}

bool Read(std::string_view text, const std::function<void(FieldVisitor&)>& fields, std::string* error) {
    ojson root;
    if (std::string why; !ParseJson(text, root, &why)) {
        if (error) *error = "not valid JSON: " + why;
        return false;
    }
    if (!root.is_object()) {
        if (error) *error = "expected a JSON object";
        return false;
    }
    Reader r(root);
    fields(r);
    // The callback returns nothing, so a failed read shows only here, after the whole visit.
    if (!r.error.empty()) {
        if (error) *error = r.error;
        return false;
    }
    if (!r.clamped.empty())
        Log::Warn("a saved record holds numbers out of range, read as the nearest they can be: {}",
                  r.clamped);
    return true;
}

}  // namespace engine::RecordJson
