/*
 * Lets another program run the game through JSON requests, one per line, each answered by one
 * line. Serve reads a line; Handle parses it, looks up its "cmd" among the commands registered by
 * the constructor and lets that handler fill the reply. Handlers check their arguments with the
 * Need functions, which throw DriverError, and Handle turns exceptions into replies with "ok"
 * false, so a bad request does not end the session. Of the commands defined here, "advance" runs
 * frames with a fixed step and "play" runs them in real time.
 */
#include "app/Driver.h"

#include "app/DriverServices.h"
#include "app/DriverState.h"
#include "app/DriverUi.h"
#include "app/Program.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiQuery.h"
#include "game/framework/DataManager.h"
#include "game/framework/GameVersion.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <vector>

namespace vornikapp {

using json = nlohmann::json;

namespace {

// The longest "advance" one request may ask for, in seconds of real time (a day of play).
constexpr double kMaxAdvanceSeconds = 86400.0;
// A real-time run holds the driver's input for its whole length.
constexpr double kMaxPlaySeconds = 600.0;

// Median, 95th percentile and longest of the frames' lengths, in milliseconds.
json FrameFigures(std::vector<double> lengths) {
    // `lengths` is a copy, so sorting leaves the caller's frame order intact, which
    // MedianFramesPerSecond needs afterwards. It must not be empty; "play" checks that first.
    std::sort(lengths.begin(), lengths.end());
    auto at = [&](double share) {
        // The index is rounded down with no averaging: of 10 frames the median is index 5, the
        // upper of the two middle ones, and p95 is index 9, the longest.
        const size_t i =
            std::min(lengths.size() - 1, static_cast<size_t>(share * static_cast<double>(lengths.size())));
        return lengths[i] * 1000.0;
    };
    return {{"median", at(0.5)}, {"p95", at(0.95)}, {"max", lengths.back() * 1000.0}};
}

// Frames finished in each whole second of the run, the median of those counts: what a frame
// counter on screen would show most of the time. A run shorter than a second counts its frames
// over its length.
double MedianFramesPerSecond(const std::vector<double>& lengths) {
    std::vector<int> perSecond;
    double t = 0;
    for (double l : lengths) {
        // A frame counts in the second in which it ends. One that spans several seconds leaves
        // zeros for those it skips, so a long stall pulls the median down.
        t += l;
        const size_t second = static_cast<size_t>(t);
        if (second >= perSecond.size()) perSecond.resize(second + 1, 0);
        ++perSecond[second];
    }
    if (t < 1) return static_cast<double>(lengths.size()) / t;
    // Example: a run of 3.4 s with counts 60, 58, 59, 24 keeps the first three, and the median is
    // 59. At least one count remains, since t is 1 or more here.
    perSecond.resize(static_cast<size_t>(t));  // the last, unfinished second is left out
    std::sort(perSecond.begin(), perSecond.end());
    const size_t n = perSecond.size();
    // An even number of seconds averages the two middle counts: 58 and 61 give 59.5.
    return n % 2 ? perSecond[n / 2] : (perSecond[n / 2 - 1] + perSecond[n / 2]) / 2.0;
}
constexpr const char* kClockRange = "the clock reads only dates from 1970-01-01 to 9999-12-31 (UTC)";

// Returns a reference into `req`, so the request must outlive its use. A key that is present with
// the value null passes; checking the type is left to the caller.
const json& Need(const json& req, const char* key, const char* what) {
    auto it = req.find(key);
    if (it == req.end())
        throw DriverError{"badRequest", std::string("missing \"") + key + "\" (" + what + ")"};
    return *it;
}

// Refuses infinite values as well, so the range checks and the frame arithmetic of the commands
// work on finite numbers.
double NeedNumber(const json& req, const char* key) {
    const json& v = Need(req, key, "a number");
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw DriverError{"badRequest", std::string("\"") + key + "\" must be a number"};
    return v.get<double>();
}

std::string NeedString(const json& req, const char* key) {
    const json& v = Need(req, key, "a string");
    if (!v.is_string()) throw DriverError{"badRequest", std::string("\"") + key + "\" must be a string"};
    return v.get<std::string>();
}

// Never returns null: a path that finds nothing ends the command with its own code,
// "objectNotFound", which a client can tell from a malformed request.
engine::GameObject* NeedObject(engine::World& world, const json& req) {
    const std::string path = NeedString(req, "path");
    engine::GameObject* o = world.Find(path);
    if (!o) throw DriverError{"objectNotFound", "no object at \"" + path + "\""};
    return o;
}

json ComponentNames(const engine::GameObject& o) {
    json names = json::array();
    for (size_t i = 0; i < o.componentCount(); ++i) names.push_back(o.component(i)->TypeName());
    return names;
}

// What the interface says of an object: screen rect, text, fill, whether it takes presses.
void AddUiFacts(const engine::GameObject& o, json& out) {
    // A query that returns false leaves its key out, so a missing "fill" differs from a fill of 0.
    // `fill` and `interactable` have no value until their query succeeds and must not be read
    // before.
    engine::Rect rect;
    if (engine::UiQuery::ScreenRect(o, rect)) out["rect"] = {rect.x, rect.y, rect.w, rect.h};
    std::string text;
    if (engine::UiQuery::VisibleText(o, text)) out["text"] = text;
    float fill;
    if (engine::UiQuery::Fill(o, fill)) out["fill"] = fill;
    bool interactable;
    if (engine::UiQuery::IsInteractable(o, interactable)) out["interactable"] = interactable;
}

// Appends the object and then its children, depth first, to one flat array, so a parent comes
// before its children.
void ListActive(const engine::GameObject& o, json& out) {
    // Returning here drops the whole subtree. The object's own flag is enough, because the walk
    // has already stopped at an inactive parent.
    if (!o.activeSelf() || o.IsDestroying()) return;
    json entry = {{"path", o.Path()}, {"components", ComponentNames(o)}};
    AddUiFacts(o, entry);
    out.push_back(std::move(entry));
    for (size_t i = 0; i < o.childCount(); ++i) ListActive(*o.child(i), out);
}

}  // namespace

Driver::Driver(Program& program) : _program(program) {
    AddCoreCommands();
    AddUiCommands(*this, program);
    AddServiceCommands(*this, program);
}

// The handlers capture `this`, so the driver must stay at the same address for as long as its
// commands can be called.
void Driver::AddCoreCommands() {
    Add("hello", [this](const json&, json& r) {
        r["protocol"] = kProtocol;
        r["game"] = "vornik";
        r["version"] = Vornik::kGameVersion;
        r["screen"] = {{"width", _program.options().width}, {"height", _program.options().height}};
    });

    Add("advance", [this](const json& q, json& r) {
        const double seconds = NeedNumber(q, "seconds");
        if (seconds < 0 || seconds > kMaxAdvanceSeconds)
            throw DriverError{"badRequest", "\"seconds\" must be between 0 and 86400"};
        engine::World& w = _program.world();
        const json* until = q.contains("until") ? &q["until"] : nullptr;
        // Tested before the first step: a condition that already holds runs no frame.
        bool reached = until && UntilHolds(w, *until);
        // Time passes in whole steps, rounded to the nearest, so a request shorter than half a
        // step runs no frame. The fixed step applies with a window open too.
        const auto frames = static_cast<int64_t>(std::llround(seconds / Program::kHeadlessStep));
        // A quit asked for by the game ends the run early. Running out of time is no error: the
        // reply is still ok, with "reached" false if "until" was given.
        for (int64_t i = 0; i < frames && !reached && !_program.quitRequested(); ++i) {
            _program.Step(Program::kHeadlessStep);
            if (until) reached = UntilHolds(w, *until);
        }
        r["realTime"] = w.time.unscaledTime;
        r["gameTime"] = w.time.time;
        AddGameState(w, r);
        if (until) r["reached"] = reached;
    });

    Add("play", [this](const json& q, json& r) {
        const double seconds = NeedNumber(q, "seconds");
        if (!(seconds > 0) || seconds > kMaxPlaySeconds)
            throw DriverError{"badRequest", "\"seconds\" must be more than 0 and at most 600"};
        bool paced = true;
        if (auto p = q.find("paced"); p != q.end()) {
            if (!p->is_boolean()) throw DriverError{"badRequest", "\"paced\" must be true or false"};
            paced = p->get<bool>();
        }
        // The arguments are checked first, so a malformed request gets "badRequest" even in a
        // headless run.
        if (_program.options().IsHeadless())
            throw DriverError{"notAvailable", "playing in real time needs the window (--window)"};
        const std::vector<double> lengths = _program.RunRealTime(seconds, paced);
        // The figures below divide by the run's length and index into the frames, so an empty run
        // must stop here.
        if (lengths.empty()) throw DriverError{"notAvailable", "the window ran no frames"};
        r["frames"] = lengths.size();
        r["frameMs"] = FrameFigures(lengths);
        r["fpsMedian"] = MedianFramesPerSecond(lengths);
        r["realTime"] = _program.world().time.unscaledTime;
        r["gameTime"] = _program.world().time.time;
        AddGameState(_program.world(), r);
    });

    Add("state", [this](const json&, json& r) { AddGameState(_program.world(), r); });

    Add("store", [](const json& q, json& r) {
        const std::string key = NeedString(q, "key");
        Vornik::DataManager* dm = Vornik::VnBehaviour::DATAMANAGER.Get();
        if (!dm) throw DriverError{"notAvailable", "the game's data store is not running"};
        // The data manager turns the game's key into the one used in the store; the reply carries
        // it as "storeKey", so a client sees which entry was read.
        const std::string storeKey = dm->GetKey(key);
        auto& store = engine::World::Current()->Service<engine::Prefs>().store();
        r["storeKey"] = storeKey;
        auto value = store.Get(storeKey);
        r["present"] = value.has_value();
        // An absent key gives null with "present" false. The value keeps its stored type, as an
        // integer, a float or a string.
        if (!value)
            r["value"] = nullptr;
        else if (auto* i = std::get_if<int32_t>(&*value))
            r["value"] = *i;
        else if (auto* f = std::get_if<float>(&*value))
            r["value"] = *f;
        else
            r["value"] = std::get<std::string>(*value);
    });

    Add("objects", [this](const json& q, json& r) {
        engine::World& w = _program.world();
        json list = json::array();
        if (q.contains("under")) {
            // NeedObject reads "path", so the value of "under" is wrapped in a small request of
            // its own. If that object is itself inactive the list is empty, not an error.
            ListActive(*NeedObject(w, json{{"path", q["under"]}}), list);
        } else {
            for (size_t i = 0; i < w.rootCount(); ++i) ListActive(*w.root(i), list);
        }
        r["objects"] = std::move(list);
    });

    Add("inspect", [this](const json& q, json& r) {
        engine::GameObject* o = NeedObject(_program.world(), q);
        r["path"] = o->Path();
        r["active"] = o->activeInHierarchy();
        r["activeSelf"] = o->activeSelf();
        const engine::Vec3 p = o->position();
        r["position"] = {p.x, p.y, p.z};
        AddUiFacts(*o, r);
        json comps = json::array();
        for (size_t i = 0; i < o->componentCount(); ++i) {
            engine::Component* c = o->component(i);
            // FieldsToJson returns text; parsing it nests the fields as JSON instead of as one
            // quoted string.
            comps.push_back({{"type", c->TypeName()},
                             {"enabled", c->enabled()},
                             {"fields", json::parse(engine::Templates::FieldsToJson(*c))}});
        }
        r["components"] = std::move(comps);
    });

    Add("pause", [this](const json& q, json& r) {
        const json& v = Need(q, "paused", "true or false");
        // Only a JSON boolean is taken; 0 and 1 are refused.
        if (!v.is_boolean()) throw DriverError{"badRequest", "\"paused\" must be true or false"};
        _program.world().Service<engine::AppLifecycle>().SetInBackground(v.get<bool>());
        r["paused"] = v.get<bool>();
    });

    Add("clock", [this](const json& q, json& r) {
        engine::Clock& clock = _program.world().clock();
        // One change per request: "setUtc" wins if "advanceSeconds" is given too. "get" counts by
        // its presence alone, and its value is not read.
        if (q.contains("setUtc")) {
            int64_t ms = 0;
            const std::string text = NeedString(q, "setUtc");
            if (!engine::Clock::ParseIso(text, ms))
                throw DriverError{"badRequest", "\"setUtc\" must be a date such as 2026-12-24T10:00:00Z"};
            if (!clock.SetNow(ms)) throw DriverError{"badRequest", kClockRange};
        } else if (q.contains("advanceSeconds")) {
            if (!clock.Advance(NeedNumber(q, "advanceSeconds"))) throw DriverError{"badRequest", kClockRange};
        } else if (!q.contains("get")) {
            throw DriverError{"badRequest", "clock needs \"advanceSeconds\" or \"setUtc\""};
        }
        // Read back after the change, so the reply shows the clock's new time.
        r["utc"] = engine::Clock::FormatIso(clock.NowMs());
    });

    Add("log", [](const json& q, json& r) {
        int64_t since = 0;
        if (q.contains("since")) {
            if (!q["since"].is_number_integer())
                throw DriverError{"badRequest", "\"since\" must be a whole number"};
            since = q["since"].get<int64_t>();
        }
        json lines = json::array();
        for (const auto& l : engine::Log::Since(since))
            lines.push_back(
                {{"index", l.index}, {"level", engine::Log::LevelName(l.level)}, {"text", l.text}});
        r["lines"] = std::move(lines);
        // Lets a client remember how far the log has come and pass an index as "since" in a later
        // request.
        r["last"] = engine::Log::LastIndex();
    });

    Add("screenshot", [this](const json& q, json& r) {
        const std::string path = NeedString(q, "path");
        std::string error;
        if (!_program.Screenshot(path, error)) throw DriverError{"ioError", error};
        r["path"] = path;
    });

    Add("quit", [this](const json&, json& r) {
        // Serve calls Quit again after its loop, so on this path Program::Quit runs twice.
        _program.Quit();
        // Ends Serve's loop at its next test, after the reply to this request has been written.
        _finished = true;
        r["quit"] = true;
    });
}

// Returns one line of JSON for any request, failed ones included. The handler runs to its end
// before the reply is made, so a long "advance" delays the answer.
std::string Driver::Handle(const std::string& line) {
    json reply = {{"ok", true}};
    json request;
    // The parser's message may quote bytes of the bad input; the replace mode keeps dump from
    // throwing on bytes that are not UTF-8.
    if (std::string why; !engine::ParseJson(line, request, &why))
        return json{{"ok", false}, {"code", "badRequest"}, {"error", "not a JSON object: " + why}}.dump(
            -1, ' ', false, json::error_handler_t::replace);
    if (!request.is_object())
        return json{{"ok", false}, {"code", "badRequest"}, {"error", "not a JSON object"}}.dump();
    // The id is echoed as it came, whatever its JSON type, so a client can match replies to
    // requests.
    if (request.contains("id")) reply["id"] = request["id"];
    auto fail = [&](const std::string& code, const std::string& message) {
        // Built anew instead of reusing `reply`, so fields a handler set before it threw do not
        // leak into the error.
        json r = {{"ok", false}, {"code", code}, {"error", message}};
        if (request.contains("id")) r["id"] = request["id"];
        return r.dump();
    };
    if (!request.contains("cmd") || !request["cmd"].is_string()) return fail("badRequest", "missing \"cmd\"");
    const std::string cmd = request["cmd"].get<std::string>();
    auto it = _commands.find(cmd);
    if (it == _commands.end()) return fail("unknownCommand", "unknown command \"" + cmd + "\"");
    try {
        it->second(request, reply);
    } catch (const DriverError& e) {
        return fail(e.code, e.message);
    } catch (const json::exception& e) {
        // json::exception derives from std::exception, so it must be caught first. It covers a
        // value of the wrong type that a handler reads without its own check, and blames the
        // request.
        return fail("badRequest", e.what());
    } catch (const std::exception& e) {
        engine::Log::Error("driver command {} failed: {}", cmd, e.what());
        return fail("internalError", e.what());
    }
    // This dump is outside the try block, and the game's text may hold bytes that are not UTF-8,
    // on which a strict dump would throw. Indent -1 keeps the reply on one line, as the protocol
    // needs.
    return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

int Driver::Serve(std::istream& in, std::ostream& out) {
    std::string line;
    while (!_finished && std::getline(in, line)) {
        // Blank lines get no reply, so a client must not wait for one.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Flushed each time, because a client that waits for the answer before sending more would
        // otherwise hang on buffered output.
        out << Handle(line) << "\n" << std::flush;
    }
    // The end of input is a quit too, so the game saves.
    _program.Quit();
    return 0;
}

}  // namespace vornikapp
