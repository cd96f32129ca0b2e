/*
 * Turns JSON content into trees of game objects and checks that content without running it. A file
 * goes through LoadJson into BuildTemplate or BuildScene, BuildObject walks its objects
 * recursively, and Reader fills component fields through their Fields method. References are
 * collected in Build along the way and bound by BindRefs once the tree they point into exists.
 * Trees stay detached until the build has ended without errors; only then does the world adopt and
 * activate them, otherwise they are discarded. Writer visits the same fields in the other
 * direction and prints them as JSON.
 */
#include "engine/core/Template.h"

#include "engine/core/BoundedCache.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <unordered_map>

namespace engine::Templates {
namespace {

using json = nlohmann::json;

// Nested templates deeper than this are taken for a cycle the path check missed.
constexpr int kMaxNesting = 32;
// Finish appends this to the root's name, and CleanName removes it by cutting at the first
// parenthesis, so the ending has to begin with one.
const char* const kCloneEnding = "(Clone)";

// Parsed templates used lately, counted by the size of their text (a parsed tree takes ten times
// that or more). The fight's and the panels' templates fit with room to spare, so only the maps
// passed long ago are read again; six hours of play walk through hundreds of maps. A template in
// use stays alive through its shared pointer when it leaves the cache.
constexpr size_t kParsedCacheTextBytes = size_t{512} << 10;

// The cache is created on the first call and shared by every world in the process.
BoundedCache<std::shared_ptr<const json>>& ParsedCache() {
    static BoundedCache<std::shared_ptr<const json>> cache(kParsedCacheTextBytes);
    return cache;
}

std::shared_ptr<const json> LoadJson(World& world, std::string_view path, std::string& error) {
    // The content root is part of the key, so worlds with different roots do not receive each
    // other's files.
    const std::string key = world.contentRoot() + "|" + std::string(path);
    auto& cache = ParsedCache();
    // Returns a copy of the shared pointer. BuildTemplate still holds its tree while nested
    // templates load, and those loads may push this entry out of the cache.
    if (const std::shared_ptr<const json>* cached = cache.Find(key)) return *cached;
    std::string text;
    if (!Content::ReadText(world, path, text, error)) return nullptr;
    json parsed;
    // A file that fails to parse is not cached, so the next call reads it again.
    if (std::string why; !ParseJson(text, parsed, &why)) {
        error = std::string(path) + ".json: not valid JSON: " + why;
        return nullptr;
    }
    return cache.Put(key, std::make_shared<const json>(std::move(parsed)), text.size());
}

const char* KindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        // Signed, unsigned and floating-point numbers are separate JSON types and all end here.
        default: return "a number";
    }
}

// Reads "#RRGGBB" or "#RRGGBBAA" into channels from 0 to 1. "#FF8000" gives r = 255/255 = 1, g =
// 128/255, about 0.502, b = 0 and alpha 1. On failure out is left untouched.
bool ParseHexColour(const std::string& s, Rgba& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    auto hex = [&](size_t i, float& dst) {
        int v = 0;
        // Two digits make one channel: "80" gives 8 * 16 + 0 = 128.
        for (size_t k = i; k < i + 2; ++k) {
            const char c = s[k];
            v *= 16;
            if (c >= '0' && c <= '9') v += c - '0';
            else if (c >= 'a' && c <= 'f') v += c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v += c - 'A' + 10;
            else return false;
        }
        dst = static_cast<float>(v) / 255.0f;
        return true;
    };
    // Filled separately, so a bad digit late in the string cannot leave the caller with half a
    // colour.
    Rgba c;
    if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
    c.a = 1;
    if (s.size() == 9 && !hex(7, c.a)) return false;
    out = c;
    return true;
}

// A reference read from JSON but not yet bound, because the object it names may not have been
// built. Both pointers are borrowed: the field inside its component and the binder have to stay
// where they are until BindRefs has run.
struct PendingRef {
    RefBase* ref;
    const RefBinder* binder;
    std::string path;
    std::string where;
};

// State of one template (or scene) build: every error, and the references to bind at the end.
struct Build {
    World& world;
    std::string file;  // content path, for messages
    std::vector<std::string>& errors;
    std::vector<PendingRef> refs;
    std::vector<std::string> chain;  // templates being built, outermost first

    // With file "ui/Shop" and where "Shop[Text].size", the message begins "ui/Shop.json:
    // Shop[Text].size: ".
    void Error(const std::string& where, const std::string& what) {
        errors.push_back(file + ".json: " + where + ": " + what);
    }
};

// A JSON number as a float; false for anything else and for numbers past a float's range, which
// would otherwise arrive as infinity.
bool Float(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Compared while still a double: 1e39 is an ordinary double but lies past the largest float,
    // about 3.4e38.
    if (std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// A JSON number as a whole 64-bit integer; false for fractions and numbers past its range.
bool Integer(const json& j, int64_t& out) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // as well, so this case has to come first. 9223372036854775808, one past INT64_MAX, is refused
    // here.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
        out = j.get<int64_t>();
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        return true;
    }
    // Accepts a whole number written as a fraction or with an exponent: 3.0 and 1e3 pass, 3.5 does
    // not.
    if (j.is_number_float() && FitsExactly<int64_t>(j.get<double>())) {
        out = static_cast<int64_t>(j.get<double>());
        return true;
    }
    return false;
}

// Reads authored fields from a component's JSON object. Absent members keep their defaults; members
// that no field claims are reported, so a typo in content never goes unnoticed.
class Reader final : public FieldVisitor {
public:
    Reader(Build& build, const json& node, std::string where, std::set<std::string> ignored)
        : _b(build) {
        // The bottom frame is the component's own object. The ignored keys are those the caller
        // reads itself, so they are not reported as unknown.
        _frames.push_back({&node, std::move(where), {}, 0, std::move(ignored)});
    }
    // Call this after the component's Fields has run; before that no key is marked as visited and
    // valid members would be reported as unknown.
    void Finish() { CheckUnknown(_frames.back()); }

    // Like the other overloads, leaves v alone when the member is absent. A value of the wrong
    // type also leaves it alone but records an error, which later stops the build.
    void Value(const char* n, bool& v) override {
        if (auto* j = Member(n)) {
            if (j->is_boolean()) v = j->get<bool>();
            else Wrong(n, *j, "true or false");
        }
    }
    void Value(const char* n, int& v) override {
        if (auto* j = Member(n)) {
            // Read as 64 bits first, so that 3000000000 is reported instead of being squeezed into
            // an int.
            int64_t w;
            if (Integer(*j, w) && w >= INT32_MIN && w <= INT32_MAX) v = static_cast<int>(w);
            else Wrong(n, *j, "a whole number");
        }
    }
    void Value(const char* n, int64_t& v) override {
        if (auto* j = Member(n)) {
            if (!Integer(*j, v)) Wrong(n, *j, "a whole number");
        }
    }
    void Value(const char* n, float& v) override {
        if (auto* j = Member(n)) {
            if (!Float(*j, v)) Wrong(n, *j, "a number within a float's range");
        }
    }
    void Value(const char* n, double& v) override {
        if (auto* j = Member(n)) {
            if (j->is_number()) v = j->get<double>();
            else Wrong(n, *j, "a number");
        }
    }
    void Value(const char* n, std::string& v) override {
        if (auto* j = Member(n)) {
            if (j->is_string()) v = j->get<std::string>();
            else Wrong(n, *j, "a string");
        }
    }
    void Value(const char* n, Vec2& v) override {
        if (auto* j = Member(n)) {
            float f[3];
            if (Numbers(*j, f, 2, 2)) v = {f[0], f[1]};
            else Wrong(n, *j, "[x, y]");
        }
    }
    void Value(const char* n, Vec3& v) override {
        if (auto* j = Member(n)) {
            // A missing z becomes 0 here, whereas ReadTransform keeps the z the object already
            // has.
            float f[3] = {0, 0, 0};
            if (Numbers(*j, f, 2, 3)) v = {f[0], f[1], f[2]};
            else Wrong(n, *j, "[x, y] or [x, y, z]");
        }
    }
    void Value(const char* n, Rgba& v) override {
        if (auto* j = Member(n)) {
            // Alpha starts at 1, so [r, g, b] gives an opaque colour.
            float f[4] = {1, 1, 1, 1};
            // A string that is not a valid colour falls through to the error below, with v
            // unchanged.
            if (j->is_string() && ParseHexColour(j->get<std::string>(), v)) return;
            if (j->is_array() && j->size() >= 3 && j->size() <= 4) {
                bool ok = true;
                for (size_t i = 0; i < j->size(); ++i)
                    if (!Float((*j)[i], f[i])) ok = false;
                if (ok) {
                    v = {f[0], f[1], f[2], f[3]};
                    return;
                }
            }
            Wrong(n, *j, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1");
        }
    }
    void Value(const char* n, TemplateRef& v) override {
        if (auto* j = Member(n)) {
            // Null clears the path, so an override can remove a template that the nested file had
            // set.
            if (j->is_null()) {
                v.path.clear();
            } else if (!j->is_string()) {
                Wrong(n, *j, "a content path");
            } else {
                v.path = j->get<std::string>();
                if (!v.path.empty() && !Content::Exists(_b.world, v.path))
                    _b.Error(Where(n), "no content file '" + v.path + "'");
            }
        }
    }
    void Value(const char* n, RefBase& v, const RefBinder& binder) override {
        if (auto* j = Member(n)) {
            // Null or an empty string resets the reference at once. This lets an override undo a
            // binding made inside the nested template, whose references are bound before overrides
            // are read.
            if (j->is_null() || (j->is_string() && j->get<std::string>().empty())) v.Reset();
            else if (j->is_string()) _b.refs.push_back({&v, &binder, j->get<std::string>(), Where(n)});
            else Wrong(n, *j, "an object path relative to the template root");
        }
    }
    // Accepts a name, stored as its index in names, or the number itself. With names {"Left",
    // "Right"}, "Right" and 1 both store 1, while 2 is refused. When names is null, whole numbers
    // within an int's range are accepted.
    void Enum(const char* n, int& v, const char* const* names, int count) override {
        auto* j = Member(n);
        if (!j) return;
        if (j->is_string() && names) {
            const std::string s = j->get<std::string>();
            for (int i = 0; i < count; ++i)
                if (s == names[i]) {
                    v = i;
                    return;
                }
            std::string list;
            for (int i = 0; i < count; ++i) list += (i ? ", " : "") + std::string(names[i]);
            _b.Error(Where(n), "unknown value \"" + s + "\" (one of: " + list + ")");
            return;
        }
        int64_t w;
        if (Integer(*j, w) && w >= INT32_MIN && w <= INT32_MAX && (!names || (w >= 0 && w < count)))
            v = static_cast<int>(w);
        else Wrong(n, *j, names ? "one of the names or its number" : "a whole number");
    }
    // Pushes a frame only when it returns true, so EndRecord may follow only a true result; an
    // extra pop would drop the enclosing frame.
    bool BeginRecord(const char* n) override {
        const json* j = Member(n);
        if (!j) return false;
        if (!j->is_object()) {
            Wrong(n, *j, "an object");
            return false;
        }
        _frames.push_back({j, Where(n), {}, 0, {}});
        return true;
    }
    void EndRecord() override {
        // The check has to come before the pop, while the record's visited names still exist.
        CheckUnknown(_frames.back());
        _frames.pop_back();
    }
    bool BeginArray(const char* n, size_t& size) override {
        const json* j = Member(n);
        if (!j) return false;
        if (!j->is_array()) {
            Wrong(n, *j, "an array");
            return false;
        }
        // Tells the caller how many elements to visit; it then reads them with a null name, and
        // Member hands them out in order.
        size = j->size();
        _frames.push_back({j, Where(n), {}, 0, {}});
        return true;
    }
    // Array elements have no names, so there are no unknown members to look for.
    void EndArray() override { _frames.pop_back(); }

private:
    // One open JSON object or array. The visited set serves the unknown-field check of an object,
    // and nextIndex is the read position in an array.
    struct Frame {
        const json* node;
        std::string where;
        std::set<std::string> visited;
        size_t nextIndex;
        std::set<std::string> ignored;
    };

    // Finds a named member of the innermost object, or with a null name moves on to the next
    // element of the innermost array. Null means there is nothing to read, and the field keeps its
    // value.
    const json* Member(const char* name) {
        Frame& f = _frames.back();
        if (!name) {  // next array element
            if (!f.node->is_array() || f.nextIndex >= f.node->size()) return nullptr;
            _lastIndex = f.nextIndex;
            return &(*f.node)[f.nextIndex++];
        }
        if (!f.node->is_object()) return nullptr;
        auto it = f.node->find(name);
        if (it == f.node->end()) return nullptr;
        // Marked before its type is checked, so a value of the wrong type gives one error and not
        // an "unknown field" as well.
        f.visited.insert(name);
        return &*it;
    }
    // For an array element this uses the index that Member stored last, so it has to be called
    // right after Member and before a new frame is pushed.
    std::string Where(const char* name) const {
        const Frame& f = _frames.back();
        if (!name) return f.where + "[" + std::to_string(_lastIndex) + "]";
        return f.where + "." + name;
    }
    void Wrong(const char* name, const json& got, const char* expected) {
        _b.Error(Where(name), std::string("expected ") + expected + ", got " + KindOf(got));
    }
    void CheckUnknown(const Frame& f) {
        if (!f.node->is_object()) return;
        for (auto it = f.node->begin(); it != f.node->end(); ++it)
            if (!f.visited.count(it.key()) && !f.ignored.count(it.key()))
                _b.Error(f.where + "." + it.key(), "unknown field");
    }
    // Checks the length before writing, so out needs room for maxCount floats. A bad element stops
    // the loop with the earlier ones already written, which is why callers pass a scratch array.
    static bool Numbers(const json& j, float* out, size_t minCount, size_t maxCount) {
        if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
        for (size_t i = 0; i < j.size(); ++i)
            if (!Float(j[i], out[i])) return false;
        return true;
    }

    Build& _b;
    std::vector<Frame> _frames;
    size_t _lastIndex = 0;
};

// Has to list every key that BuildObject and ReadTransform read; a key missing here would be
// reported as unknown even though it is used.
const std::set<std::string> kObjectKeys = {"name", "active", "layer", "position", "rotation",
                                           "scale", "components", "children", "template"};

// Applies the keys present in j on top of the object's current values. For a nested template those
// are the values from its own file, so the outer file replaces just what it mentions.
void ReadTransform(Build& b, const json& j, GameObject& o, const std::string& where) {
    auto vec = [&](const char* key, Vec3& out, bool uniformAllowed) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // A bare number sets all three axes for scale, so 2 gives (2, 2, 2). For position and
        // rotation it sets z alone: rotation 90 keeps x and y and turns the object to 90.
        if (float f; Float(*it, f)) {
            out = uniformAllowed ? Vec3{f, f, f} : Vec3{out.x, out.y, f};
            return;
        }
        if (it->is_array() && (it->size() == 2 || it->size() == 3)) {
            // Starts from the current values, so [3, 4] on a position of (0, 0, 7) gives (3, 4,
            // 7).
            float f[3] = {out.x, out.y, out.z};
            for (size_t i = 0; i < it->size(); ++i) {
                if (!Float((*it)[i], f[i])) {
                    b.Error(where + "." + key, "expected numbers within a float's range");
                    return;
                }
            }
            out = {f[0], f[1], f[2]};
            return;
        }
        b.Error(where + "." + key, std::string("expected [x, y] or [x, y, z], got ") + KindOf(*it));
    };
    Transform& t = o.transform();
    vec("position", t.localPosition, false);
    // A bare number for rotation is the z angle, the one that turns things on screen.
    vec("rotation", t.localEulerAngles, false);
    vec("scale", t.localScale, true);
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) o.SetActive(it->get<bool>());  // detached: no hooks yet
        else b.Error(where + ".active", "expected true or false");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        int layer = 0;
        std::string error;
        // The integer test comes first, so a layer written as 3.0 is refused, although Integer
        // alone would take it.
        if (int64_t n; it->is_number_integer() && Integer(*it, n) && n >= 0 && n < kLayerCount)
            o.SetLayer(static_cast<int>(n));
        else if (it->is_string() && ParseLayer(it->get<std::string>(), layer, error))
            o.SetLayer(layer);
        else if (it->is_string())
            b.Error(where + ".layer", error);
        else
            b.Error(where + ".layer", "expected a layer name or number 0..31");
    }
}

std::unique_ptr<GameObject> BuildTemplate(Build& b, std::string_view path, const json* overrides,
                                          const std::string& where);

// Reads a component list onto o. Normally each entry creates a component; in override mode it
// changes one the nested template already has, and fields it does not mention keep the nested
// values. A bad entry is reported and skipped, so one run can show several mistakes.
void ReadComponents(Build& b, const json& list, GameObject& o, const std::string& where, bool overrideMode) {
    if (!list.is_array()) {
        b.Error(where + ".components", std::string("expected an array, got ") + KindOf(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& cj = list[i];
        const std::string cwhere = where + ".components[" + std::to_string(i) + "]";
        // The contains test has to come first: operator[] on a const JSON object requires the key
        // to exist.
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            b.Error(cwhere, "a component needs a \"type\" name");
            continue;
        }
        const std::string type = cj["type"].get<std::string>();
        Component* c = nullptr;
        if (overrideMode) {
            // Takes the first component of that type, so later ones of the same type cannot be
            // reached by an override.
            for (size_t k = 0; k < o.componentCount(); ++k)
                if (o.component(k)->TypeName() == type) {
                    c = o.component(k);
                    break;
                }
            if (!c) {
                b.Error(cwhere, "the nested template has no component \"" + type + "\" to override");
                continue;
            }
        } else {
            auto made = b.world.registry().Create(type);
            if (!made) {
                b.Error(cwhere, "unknown component type \"" + type + "\"");
                continue;
            }
            // The object takes ownership, and c is a borrowed pointer used to fill in the fields.
            c = o.Attach(std::move(made));
        }
        if (auto it = cj.find("enabled"); it != cj.end()) {
            if (it->is_boolean()) c->SetEnabled(it->get<bool>());
            else b.Error(cwhere + ".enabled", "expected true or false");
        }
        Reader reader(b, cj, where + "[" + type + "]", {"type", "enabled"});
        c->Fields(reader);
        reader.Finish();
    }
}

// Builds one object and its children, detached from the world. It returns null only before this
// object has collected references, so none are left pending for an object that was never made.
// Other mistakes are recorded and the build goes on.
std::unique_ptr<GameObject> BuildObject(Build& b, const json& j, const std::string& where,
                                        const std::string& defaultName) {
    if (!j.is_object()) {
        b.Error(where, std::string("expected an object, got ") + KindOf(j));
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kObjectKeys.count(it.key())) b.Error(where + "." + it.key(), "unknown object field");

    std::unique_ptr<GameObject> o;
    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) {
            b.Error(where + ".template", "expected a content path");
            return nullptr;
        }
        // Passing j lets BuildTemplate apply this object's "components" as overrides. The name,
        // transform and children below are then applied on top of the nested root.
        o = BuildTemplate(b, t->get<std::string>(), &j, where);
        if (!o) return nullptr;
        if (auto n = j.find("name"); n != j.end() && n->is_string()) o->SetName(n->get<std::string>());
    } else {
        std::string name = defaultName;
        if (auto n = j.find("name"); n != j.end()) {
            if (n->is_string()) name = n->get<std::string>();
            else b.Error(where + ".name", "expected a string");
        }
        o = b.world.NewDetached(name);
        if (auto c = j.find("components"); c != j.end()) ReadComponents(b, *c, *o, where, false);
    }
    // Runs after the nested template is built, so that the outer file's values win.
    ReadTransform(b, j, *o, where);
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) {
            b.Error(where + ".children", "expected an array");
        } else {
            for (size_t i = 0; i < ch->size(); ++i) {
                const json& cj = (*ch)[i];
                // A child without a usable name is called by its position, "child0" for the first,
                // both in messages and as its default name.
                std::string childName = cj.is_object() && cj.contains("name") && cj["name"].is_string()
                                            ? cj["name"].get<std::string>()
                                            : "child" + std::to_string(i);
                auto child = BuildObject(b, cj, where + "/" + childName, childName);
                // Owned by o from here on, so discarding the root discards the child too. A child
                // that failed is left out, its errors already recorded.
                if (child) b.world.Adopt(std::move(child), o.get());
            }
        }
    }
    return o;
}

// Binds the references collected since `first` against `root` (or, for a scene, its roots).
void BindRefs(Build& b, size_t first, GameObject* root, const std::vector<GameObject*>& sceneRoots) {
    for (size_t i = first; i < b.refs.size(); ++i) {
        const PendingRef& r = b.refs[i];
        GameObject* target = nullptr;
        if (root) {
            // "." names the template's root itself; other paths are looked up from it.
            target = r.path == "." ? root : root->Find(r.path);
        } else {
            // A scene has several roots, so the first path segment selects one by name and the
            // rest is looked up below it: "UI/Panel/Title" finds the root "UI", then "Panel/Title"
            // inside it. When two roots share a name, the first is taken.
            const size_t slash = r.path.find('/');
            const std::string first = r.path.substr(0, slash);
            for (GameObject* s : sceneRoots)
                if (s->name() == first) {
                    target = slash == std::string::npos ? s : s->Find(r.path.substr(slash + 1));
                    break;
                }
        }
        if (!target) {
            b.Error(r.where, "no object at \"" + r.path + "\"");
            continue;
        }
        // Fails when the object exists but lacks the component type that the field refers to.
        if (!r.binder->bind(*r.ref, target))
            b.Error(r.where, "object \"" + r.path + "\" has no component of the referenced type");
    }
    // Drops just the entries handled here; those before first belong to outer builds and are still
    // waiting for their own root.
    b.refs.resize(first);
}

// Loads and builds one template file, binds its references against its own root and then applies
// the outer file's component overrides. It calls itself through BuildObject for nested templates.
std::unique_ptr<GameObject> BuildTemplate(Build& b, std::string_view path, const json* overrides,
                                          const std::string& where) {
    const std::string p(path);
    // Looks only at templates still being built. Using the same template twice side by side is
    // allowed, because the first use has left the chain before the second begins.
    for (const auto& open : b.chain)
        if (open == p) {
            b.Error(where, "template \"" + p + "\" contains itself");
            return nullptr;
        }
    // With 32 templates already open, the next one is refused.
    if (b.chain.size() >= static_cast<size_t>(kMaxNesting)) {
        b.Error(where, "templates nested too deeply");
        return nullptr;
    }
    std::string error;
    auto j = LoadJson(b.world, path, error);
    if (!j) {
        // At the top level there is no enclosing object to name, so the load error is passed on as
        // it is.
        if (b.chain.empty()) b.errors.push_back(error);
        else b.Error(where, error);
        return nullptr;
    }
    // Messages inside the nested file name that file.
    const std::string outerFile = b.file;
    b.file = p;
    b.chain.push_back(p);
    // References added from here on belong to this file; earlier ones belong to the templates
    // around it.
    const size_t firstRef = b.refs.size();
    // For "ui/panels/Shop" this is "Shop", the root's name when the file gives none.
    const std::string baseName = std::filesystem::path(p).filename().string();
    auto root = BuildObject(b, *j, j->contains("name") && (*j)["name"].is_string() ? (*j)["name"].get<std::string>() : baseName, baseName);
    // Has to run while b.file still names this template, so that binding errors point at the right
    // file.
    if (root) BindRefs(b, firstRef, root.get(), {});
    b.chain.pop_back();
    b.file = outerFile;
    // By now b.file names the outer file again, which is where the overrides were written and
    // where their errors belong.
    if (root && overrides) {
        // Field overrides written in the outer file: references there are relative to the outer root,
        // so they stay pending with the outer build.
        if (auto c = overrides->find("components"); c != overrides->end())
            ReadComponents(b, *c, *root, where, true);
    }
    return root;
}

// Ends a build either way: one recorded error is enough to log the first message and discard the
// whole tree. Otherwise the root is renamed, handed to the world and woken, and a borrowed pointer
// to it is returned.
GameObject* Finish(World& world, Build& b, std::unique_ptr<GameObject> root, GameObject* parent,
                   std::vector<std::string>* errorsOut, std::string_view path) {
    if (!b.errors.empty() || !root) {
        std::string msg = "template \"" + std::string(path) + "\" not built: " +
                          (b.errors.empty() ? std::string("unknown error") : b.errors.front());
        if (b.errors.size() > 1) msg += " (and " + std::to_string(b.errors.size() - 1) + " more)";
        Log::Error("{}", msg);
        world.DiscardDetached(std::move(root));
        return nullptr;
    }
    (void)errorsOut;
    GameObject* raw = root.get();
    raw->SetName(raw->name() + kCloneEnding);
    world.Adopt(std::move(root), parent);
    // Asked after Adopt because the answer depends on the parent: under an inactive parent the new
    // tree is not activated here.
    if (raw->activeInHierarchy()) world.ActivateTree(*raw);
    return raw;
}

}  // namespace

// Builds a template and places it under parent, or returns null with nothing added to the world.
// Errors are logged in either case and also stored in errors when the caller passes it.
GameObject* Instantiate(World& world, std::string_view path, GameObject* parent, std::vector<std::string>* errors) {
    std::vector<std::string> local;
    std::vector<std::string>& errs = errors ? *errors : local;
    const size_t before = errs.size();
    // Kept apart from the caller's list, because Finish refuses the tree if its list holds
    // anything; older errors there would make a good template fail.
    std::vector<std::string> mine;
    Build b{world, std::string(path), mine, {}, {}};
    auto root = BuildTemplate(b, path, nullptr, "");
    GameObject* out = Finish(world, b, std::move(root), parent, errors, path);
    // Goes in right after the entries the caller already had, whose order does not change.
    errs.insert(errs.begin() + static_cast<long>(before), mine.begin(), mine.end());
    return out;
}

namespace {

// Builds the scene's trees detached, with their references bound; nothing wakes. False on errors.
bool BuildScene(World& world, std::string_view path, std::vector<std::string>& errors,
                std::vector<std::unique_ptr<GameObject>>& roots, std::vector<std::string>& order) {
    std::string error;
    auto j = LoadJson(world, path, error);
    if (!j) {
        errors.push_back(error);
        return false;
    }
    Build b{world, std::string(path), errors, {}, {}};
    // The caller's list may hold errors from other files, so success is judged by whether it grew
    // and not by whether it is empty.
    const size_t before = errors.size();
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
        b.Error("objects", "a scene needs an \"objects\" array");
        return false;
    }
    for (auto it = j->begin(); it != j->end(); ++it)
        if (it.key() != "objects" && it.key() != "wakeOrder") b.Error(it.key(), "unknown scene field");
    // The names have to be registered component types; the valid ones are returned in file order
    // for the caller to pass on.
    if (auto w = j->find("wakeOrder"); w != j->end()) {
        if (!w->is_array()) b.Error("wakeOrder", "expected an array of component type names");
        else
            for (auto& n : *w) {
                if (!n.is_string()) b.Error("wakeOrder", "expected component type names");
                else if (!world.registry().Has(n.get<std::string>()))
                    b.Error("wakeOrder", "unknown component type \"" + n.get<std::string>() + "\"");
                else order.push_back(n.get<std::string>());
            }
    }
    const json& objs = (*j)["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
        const json& oj = objs[i];
        const std::string name = oj.is_object() && oj.contains("name") && oj["name"].is_string()
                                     ? oj["name"].get<std::string>()
                                     : "object" + std::to_string(i);
        // Roots that were built go into the caller's list even if others fail, so the caller has
        // to discard them when the result is false.
        if (auto o = BuildObject(b, oj, name, name)) roots.push_back(std::move(o));
    }
    std::vector<GameObject*> raw;
    for (auto& r : roots) raw.push_back(r.get());
    // Bound once every root exists, so an object may refer to one listed later in the file.
    BindRefs(b, 0, nullptr, raw);
    return errors.size() == before;
}

}  // namespace

// Loads a scene completely or not at all: no root is adopted until the whole file has been built
// without errors.
bool LoadScene(World& world, std::string_view path, std::vector<std::string>& errors) {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<std::string> order;
    const size_t before = errors.size();
    if (!BuildScene(world, path, errors, roots, order)) {
        if (errors.size() > before)
            Log::Error("scene \"{}\" not loaded: {}{}", path, errors[before],
                       errors.size() - before > 1 ? " (and " + std::to_string(errors.size() - before - 1) + " more)" : "");
        // These trees were never adopted, so they are given back to the world to discard.
        for (auto& r : roots) world.DiscardDetached(std::move(r));
        return false;
    }
    std::vector<GameObject*> raw;
    // Taken before the loop below moves the owning pointers away; activation still needs the
    // objects.
    for (auto& r : roots) raw.push_back(r.get());
    world.SetWakeOrder(order);
    // All roots are adopted before the first is activated, so code that runs on waking finds the
    // whole scene in place.
    for (auto& r : roots) world.Adopt(std::move(r), nullptr);
    world.ActivateTreesOrdered(raw);
    return true;
}

// Performs the same build as LoadScene and then discards the trees, good or bad, so nothing is
// adopted or activated.
bool CheckScene(World& world, std::string_view path, std::vector<std::string>& errors) {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<std::string> order;
    const bool ok = BuildScene(world, path, errors, roots, order);
    for (auto& r : roots) world.DiscardDetached(std::move(r));
    return ok;
}

// Builds a template just to collect its errors. Finish is not called, so nothing is logged,
// renamed or adopted here.
bool Check(World& world, std::string_view path, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    Build b{world, std::string(path), errors, {}, {}};
    auto root = BuildTemplate(b, path, nullptr, "");
    world.DiscardDetached(std::move(root));
    return errors.size() == before;
}

// Checks the JSON files under the content root, then runs the registered checkers. It returns true
// if errors did not grow, and checkedCount receives the number of scenes and templates tried,
// including those that had errors.
bool CheckAll(World& world, std::vector<std::string>& errors, int* checkedCount) {
    namespace fs = std::filesystem;
    const size_t before = errors.size();
    int count = 0;
    std::error_code ec;
    const fs::path root = world.contentRoot();
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Turns a file path into a content path: "ui/Shop.json" below the root becomes "ui/Shop",
        // with forward slashes on every platform.
        std::string rel = fs::relative(it->path(), root).replace_extension("").generic_string();
        paths.push_back(rel);
    }
    // Directory order is unspecified, so sorting keeps the report in the same order from run to
    // run.
    std::sort(paths.begin(), paths.end());
    for (const auto& rel : paths) {
        std::string error;
        auto j = LoadJson(world, rel, error);
        if (!j) {
            errors.push_back(error);
            continue;
        }
        if (!j->is_object()) continue;
        // The kind of file is told from its keys. Valid JSON that looks like neither a scene nor a
        // template has only been parsed and is not counted; a registered checker can examine it.
        if (j->contains("objects") && !j->contains("components")) {
            CheckScene(world, rel, errors);
            ++count;
        } else if (j->contains("components") || j->contains("children") || j->contains("template")) {
            Check(world, rel, errors);
            ++count;
        }
    }
    for (const auto& checker : ContentCheckers()) checker(world, errors);
    if (checkedCount) *checkedCount = count;
    return errors.size() == before;
}

namespace {

// Prints authored fields, for the driver's inspect and for tests.
class Writer final : public FieldVisitor {
public:
    // The stack points into this object's own _root, so a Writer must not be copied or moved.
    Writer() { _stack.push_back(&_root); }
    json& Result() { return _root; }

    void Value(const char* n, bool& v) override { Put(n, v); }
    void Value(const char* n, int& v) override { Put(n, v); }
    void Value(const char* n, int64_t& v) override { Put(n, v); }
    // JSON has no infinity or NaN, so those print as null. Other floats are widened to double, so
    // 0.1f prints as 0.10000000149011612.
    void Value(const char* n, float& v) override { Put(n, std::isfinite(v) ? json(v) : json(nullptr)); }
    void Value(const char* n, double& v) override { Put(n, std::isfinite(v) ? json(v) : json(nullptr)); }
    void Value(const char* n, std::string& v) override { Put(n, v); }
    void Value(const char* n, Vec2& v) override { Put(n, json::array({v.x, v.y})); }
    void Value(const char* n, Vec3& v) override { Put(n, json::array({v.x, v.y, v.z})); }
    void Value(const char* n, Rgba& v) override { Put(n, json::array({v.r, v.g, v.b, v.a})); }
    void Value(const char* n, TemplateRef& v) override { Put(n, v.path.empty() ? json(nullptr) : json(v.path)); }
    // Prints the path of the referenced object. A reference to a component prints the object that
    // holds it, and an id that resolves to nothing prints null.
    void Value(const char* n, RefBase& v, const RefBinder&) override {
        Object* o = Object::Resolve(v.Id());
        GameObject* go = dynamic_cast<GameObject*>(o);
        if (!go)
            if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
        Put(n, go ? json(go->Path()) : json(nullptr));
    }
    void Enum(const char* n, int& v, const char* const* names, int count) override {
        // A value outside the names is printed as its number, so a bad value stays visible.
        Put(n, names && v >= 0 && v < count ? json(names[v]) : json(v));
    }
    bool BeginRecord(const char* n) override {
        // Later values go into this new object until EndRecord pops it. The pointer stays valid
        // because the enclosing container does not grow while the inner one is open.
        _stack.push_back(&Put(n, json::object()));
        return true;
    }
    void EndRecord() override { _stack.pop_back(); }
    bool BeginArray(const char* n, size_t&) override {
        // The size argument is left as the caller set it, unlike in Reader, which fills it from
        // the JSON.
        _stack.push_back(&Put(n, json::array()));
        return true;
    }
    void EndArray() override { _stack.pop_back(); }

private:
    // Appends to the open array when n is null, otherwise sets a member of the open object, and
    // returns the stored value so that it can be opened in turn.
    json& Put(const char* n, json value) {
        json& top = *_stack.back();
        if (!n) {
            top.push_back(std::move(value));
            return top.back();
        }
        top[n] = std::move(value);
        return top[n];
    }
    json _root = json::object();
    std::vector<json*> _stack;
};

}  // namespace

// Fields takes references it could write to, hence the non-const parameter; Writer itself changes
// no field.
std::string FieldsToJson(Component& component) {
    Writer w;
    component.Fields(w);
    return w.Result().dump();
}

std::vector<ContentChecker>& ContentCheckers() {
    // Created on first use, so a checker can be added during static initialisation, whatever order
    // the source files are initialised in.
    static std::vector<ContentChecker> checkers;
    return checkers;
}

void AddContentChecker(ContentChecker checker) { ContentCheckers().push_back(std::move(checker)); }

// Returns the part before the first parenthesis: "Orc(Clone)" gives "Orc", and a name without one
// comes back whole.
std::string CleanName(std::string_view name) {
    const size_t p = name.find('(');
    return std::string(p == std::string_view::npos ? name : name.substr(0, p));
}

// Clears both levels: LoadJson reads through Content when its own cache misses, so emptying the
// parsed trees alone could bring old text back. Trees still held by a shared pointer stay alive.
void ClearCache() {
    ParsedCache().Clear();
    Content::ClearCache();
}

}  // namespace engine::Templates
