#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// A reference to another template by resource path ("Zombies/Walker" → content/Zombies/Walker.json).
// Loaded on first use and cached by the content loader.
struct TemplateRef {
    std::string path;
    bool IsEmpty() const { return path.empty(); }
    // The name of the object it builds: its file name, which content keeps equal to its root's name.
    std::string ObjectName() const {
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
    bool operator==(const TemplateRef&) const = default;
};

// Colour as authored: "#RRGGBB" or "#RRGGBBAA" in content, 0..1 floats in code.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Rgba&) const = default;
};

class FieldVisitor;

template <typename T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };

// Walks a component's (or a record's) authored fields. One declaration serves every use:
//
//   void Fields(engine::FieldVisitor& v) override {
//       v("_nbStepToClear", _nbStepToClear);
//       v("_steps", _steps);          // std::vector<Ref<MapStep>>
//       v("_zombie", _zombie);        // TemplateRef
//   }
//
// Readers fill the fields from content, writers print them (the driver's inspect), checkers list
// their names. Enumerations travel as their integer value, or as a name where EnumNames is given.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int& v) = 0;
    virtual void Value(const char* name, int64_t& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vec2& v) = 0;
    virtual void Value(const char* name, Vec3& v) = 0;
    virtual void Value(const char* name, Rgba& v) = 0;
    virtual void Value(const char* name, TemplateRef& v) = 0;
    virtual void Value(const char* name, RefBase& v, const RefBinder& binder) = 0;
    // An enumeration's value with its names (index = value); `names` may be null.
    virtual void Enum(const char* name, int& v, const char* const* names, int count) = 0;

    // Records and arrays. A reader reports the element count it found in `size`; a writer passes the
    // current count. Begin* returns false when the visitor wants to skip the member.
    virtual bool BeginRecord(const char* name) = 0;
    virtual void EndRecord() = 0;
    virtual bool BeginArray(const char* name, size_t& size) = 0;
    virtual void EndArray() = 0;

    template <typename T>
    void operator()(const char* name, T& v) {
        Visit(name, v);
    }

    template <typename T>
    void Visit(const char* name, Ref<T>& v) {
        static const RefBinder binder{&BindRef<T>, std::is_same_v<T, GameObject> ? "object" : "component"};
        Value(name, v, binder);
    }
    // Array elements are visited with a null name.
    template <typename T>
    void Visit(const char* name, T& v) {
        if constexpr (std::is_enum_v<T>) {
            int i = static_cast<int>(v);
            Enum(name, i, nullptr, 0);
            v = static_cast<T>(i);
        } else if constexpr (HasFields<T>) {
            if (BeginRecord(name)) {
                v.Fields(*this);
                EndRecord();
            }
        } else {
            Value(name, v);
        }
    }
    template <typename T>
    void Visit(const char* name, std::vector<T>& v) {
        size_t n = v.size();
        if (!BeginArray(name, n)) return;
        if (n != v.size()) v.resize(n);
        for (auto& e : v) Visit(nullptr, e);
        EndArray();
    }
    // std::vector<bool> has no addressable elements.
    void Visit(const char* name, std::vector<bool>& v) {
        size_t n = v.size();
        if (!BeginArray(name, n)) return;
        v.resize(n);
        for (size_t i = 0; i < n; ++i) {
            bool b = v[i];
            Value(nullptr, b);
            v[i] = b;
        }
        EndArray();
    }
    template <typename T, size_t N>
    void NamedEnum(const char* name, T& v, const char* const (&names)[N]) {
        int i = static_cast<int>(v);
        Enum(name, i, names, static_cast<int>(N));
        v = static_cast<T>(i);
    }
};

}  // namespace engine
