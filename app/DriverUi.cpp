/*
 * Plays the user's part for the driver: requests become pointer events or a back press, and the
 * program is stepped so the game reacts before the reply is complete. Arguments are checked first
 * and a bad one throws DriverError, so a refused request injects nothing and runs no frame. The
 * commands share the world's event system, and the pointer ones advance one fixed step per
 * injected event.
 */
#include "app/DriverUi.h"

#include "app/Driver.h"
#include "app/Program.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiQuery.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vornikapp {

using json = nlohmann::json;

namespace {

// The fixed step is used even when a window is open, so a request advances the game by the same
// amount of time however long the frames really take.
constexpr float kStep = Program::kHeadlessStep;
// A drag may last at most this long, so one request cannot hang the session.
constexpr double kMaxDragSeconds = 60.0;

// Farther than any screen reaches: a point past it is a mistake, and past a float's range it would
// not even be a number.
constexpr double kMaxCoordinate = 1e6;

bool IsCoordinate(const json& v) {
    return v.is_number() && std::abs(v.get<double>()) <= kMaxCoordinate;
}

// The size is tested before the elements are read, since indexing a const JSON array past its end
// is undefined.
engine::Vec2 NeedPoint(const json& q, const char* key) {
    auto it = q.find(key);
    if (it == q.end() || !it->is_array() || it->size() != 2 || !IsCoordinate((*it)[0]) ||
        !IsCoordinate((*it)[1]))
        throw DriverError{"badRequest", std::string("\"") + key + "\" must be [x, y] in screen pixels"};
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

float NeedCoord(const json& q, const char* key) {
    auto it = q.find(key);
    if (it == q.end() || !IsCoordinate(*it))
        throw DriverError{"badRequest", std::string("\"") + key + "\" must be a number of screen pixels"};
    return it->get<float>();
}

// Gives the path of the first object the raycast lists at the point, or an empty string when
// nothing is hit; callers turn that into a JSON null.
std::string FrontPath(engine::World& w, engine::Vec2 p) {
    std::vector<engine::RaycastResult> hits;
    w.Service<engine::EventSystem>().RaycastAll(p, hits);
    return hits.empty() ? std::string() : hits.front().gameObject->Path();
}

// The slash test keeps siblings with a common prefix apart: for root "Canvas/Shop",
// "Canvas/Shop/Icon" is under it, but "Canvas/Shop2" is not, as its character at index 11 is '2'.
bool IsUnder(const std::string& path, const std::string& root) {
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

}  // namespace

void AddUiCommands(Driver& driver, Program& program) {
    driver.Add("click", [&program](const json& q, json& r) {
        engine::World& w = program.world();
        auto path = q.find("path");
        if (path == q.end() || !path->is_string()) throw DriverError{"badRequest", "missing \"path\""};
        engine::GameObject* o = w.Find(path->get<std::string>());
        if (!o) throw DriverError{"objectNotFound", "no object at \"" + path->get<std::string>() + "\""};
        if (!o->activeInHierarchy())
            throw DriverError{"notInteractable", "\"" + o->Path() + "\" is not active"};
        engine::Rect rect;
        if (!engine::UiQuery::ScreenRect(*o, rect))
            throw DriverError{"notInteractable", "\"" + o->Path() + "\" is not on screen (no rect)"};
        bool interactable = true;
        // Refuses only when the query gives an answer and that answer is no; an object it has no
        // answer for can still be clicked.
        if (engine::UiQuery::IsInteractable(*o, interactable) && !interactable)
            throw DriverError{"notInteractable", "\"" + o->Path() + "\" is not interactable"};
        const engine::Vec2 c = rect.Center();
        // Looked up before the press, because the frames that follow may move, close or open what
        // lies at this point.
        const std::string front = FrontPath(w, c);
        // Taken now: the click may destroy the object (a collected mission, a closed pop-up).
        const std::string target = o->Path();
        auto& events = w.Service<engine::EventSystem>();
        // Press and release get a frame each, so the game runs once with the pointer held down.
        events.InjectPointer(engine::PointerAction::Down, c);
        program.Step(kStep);
        events.InjectPointer(engine::PointerAction::Up, c);
        program.Step(kStep);
        r["x"] = c.x;
        r["y"] = c.y;
        r["hit"] = front.empty() ? json(nullptr) : json(front);
        // Something in front (an advert, a dialog) took the click instead of the object.
        r["blocked"] = front.empty() || !IsUnder(front, target);
    });

    driver.Add("back", [&program](const json&, json& r) {
        // Between frames, as the window's key events are.
        r["handled"] = program.world().Service<engine::BackKey>().Press();
        program.Step(kStep);
    });

    driver.Add("pointer", [&program](const json& q, json& r) {
        auto a = q.find("action");
        if (a == q.end() || !a->is_string())
            throw DriverError{"badRequest", "\"action\" must be down, move or up"};
        const std::string action = a->get<std::string>();
        engine::PointerAction pa;
        if (action == "down")
            pa = engine::PointerAction::Down;
        else if (action == "move")
            pa = engine::PointerAction::Move;
        else if (action == "up")
            pa = engine::PointerAction::Up;
        else
            throw DriverError{"badRequest", "\"action\" must be down, move or up"};
        // One event only: a "down" stays down until a later request sends the "up".
        const engine::Vec2 p{NeedCoord(q, "x"), NeedCoord(q, "y")};
        engine::World& w = program.world();
        r["hit"] = [&] {
            auto f = FrontPath(w, p);
            return f.empty() ? json(nullptr) : json(f);
        }();
        w.Service<engine::EventSystem>().InjectPointer(pa, p);
        program.Step(kStep);
    });

    driver.Add("drag", [&program](const json& q, json& r) {
        // Points and duration are all checked before the press, so a bad request cannot leave the
        // pointer held.
        const engine::Vec2 from = NeedPoint(q, "from"), to = NeedPoint(q, "to");
        double seconds = 0.25;
        if (q.contains("seconds")) {
            if (!q["seconds"].is_number() || q["seconds"].get<double>() < 0 ||
                q["seconds"].get<double>() > kMaxDragSeconds)
                throw DriverError{"badRequest", "\"seconds\" must be between 0 and 60"};
            seconds = q["seconds"].get<double>();
        }
        auto& events = program.world().Service<engine::EventSystem>();
        // One move per step, and at least one: the default 0.25 s gives 15 moves, 0 s gives 1, and
        // the 60 s limit gives 3600.
        const int moves = std::max(1, static_cast<int>(std::lround(seconds / kStep)));
        events.InjectPointer(engine::PointerAction::Down, from);
        program.Step(kStep);
        // Counting from 1 makes the last fraction exactly 1, so the final move is at the end point
        // before the release there. With 15 moves from x 100 to x 400, each advances 20 pixels.
        for (int i = 1; i <= moves; ++i) {
            events.InjectPointer(engine::PointerAction::Move,
                                 engine::Lerp(from, to, static_cast<float>(i) / moves));
            program.Step(kStep);
        }
        events.InjectPointer(engine::PointerAction::Up, to);
        program.Step(kStep);
        // The press and the release add a frame each to the moves: 17 for the default duration.
        r["frames"] = moves + 2;
    });
}

}  // namespace vornikapp
