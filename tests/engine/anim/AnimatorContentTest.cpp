/*
 * Checks how animation content is read from JSON files and what an Animator does with the result.
 * Each test writes small controllers and clips into a scratch folder that the world uses as its
 * content root, then loads them directly or through an Animator. Bad files must fail with messages
 * naming the file and field, a missing controller must leave the Animator inert after a single log
 * line, and each kind of condition is tried by stepping the world one frame. Files have to be
 * written before the load that reads them, and they stay in the folder until the test ends.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Controllers and clips written into a scratch content folder, so each case can be one bad file.
class AnimatorContentTest : public ::testing::Test {
protected:
    // Clips/One is the valid clip the controllers refer to. Clips/Zero is bad on purpose: one case
    // points a state at it, and it adds a line of its own to the CheckContent total.
    void SetUp() override {
        world.SetContentRoot(dir.Str());
        Write("Clips/One", R"({ "length": 1 })");
        Write("Clips/Zero", R"({ "length": 0 })");
    }
    // Takes a content path without its extension, the same form the loaders take.
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = dir.Path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a loader opens the file.
        std::ofstream(file) << text;
    }

    // Declared before the world, so it is destroyed after it: the content folder outlives the
    // world that points at it.
    testsupport::TempDir dir;
    World world;
};

TEST_F(AnimatorContentTest, MalformedFilesAreReportedWithFileAndField) {
    // The flag picks both the folder and the loader. The expected strings are fragments that must
    // all occur in the error, not its full text, so a file may report more than is listed: keys
    // [0, 1] hold two bad entries, and only keys[0] is named.
    struct Case {
        bool clip;
        std::string text;
        std::vector<std::string> expected;
    };
    // Valid pieces spliced into the cases below, so that a file fails only for the fault it is
    // meant to show.
    const std::string one = R"({ "name": "A", "clip": "Clips/One" })";
    const std::string w = R"({ "name": "W", "type": "bool" })";
    const Case cases[] = {
        {false, "{ not json", {"not valid JSON"}},
        {false, R"({ "states": [] })", {"states: must be a non-empty array"}},
        {false, R"({ "parameters": [{ "name": "W", "type": "boolean" }], "states": [)" + one + "] }",
         {"parameters[0].type: 'boolean' is not one of bool, int, float, trigger"}},
        {false, R"({ "states": [{ "name": "A", "clip": "Clips/Nope" }] })", {"states[0].clip: clip content 'Clips/Nope'"}},
        {false, R"({ "states": [{ "name": "A", "clip": "Clips/Zero" }] })",
         {"states[0].clip: Clips/Zero.json: length: must be greater than 0"}},
        {false, R"({ "states": [)" + one + R"(], "transitions": [{ "from": "A", "to": "B", "hasExitTime": true }] })",
         {"transitions[0].to: 'B' is not a state"}},
        {false,
         R"({ "parameters": [)" + w + R"(], "states": [)" + one +
             R"(], "transitions": [{ "from": "A", "to": "A", "conditions": [{ "parameter": "W", "mode": "Greater", "threshold": 1 }] }] })",
         {"transitions[0].conditions[0].mode: 'Greater' does not apply to the bool 'W'"}},
        {false,
         R"({ "parameters": [{ "name": "N", "type": "int" }], "states": [)" + one +
             R"(], "transitions": [{ "from": "A", "to": "A", "conditions": [{ "parameter": "N", "mode": "Equals", "threshold": 1.5 }] }] })",
         {"conditions[0].threshold: must be an integer"}},
        {false, R"({ "states": [)" + one + R"(], "transitions": [{ "from": "Any", "to": "A" }] })",
         {"transitions[0]: needs conditions or an exit time"}},
        // Every problem of a file at once.
        {false,
         R"({ "parameters": [)" + w + R"(], "deafultState": "A",
             "states": [{ "name": "A", "clip": "Clips/One", "lopp": true, "speedParameter": "W" }] })",
         {"deafultState: unknown field", "states[0].lopp: unknown field",
          "states[0].speedParameter: must name a float parameter"}},
        {true, R"({ "length": 1, "tracks": [{ "path": "A", "property": "position.x", "keys": [[0.5, 1], [0.2, 0]] }] })",
         {"tracks[0].keys[1]: keys must be in time order"}},
        {true, R"({ "length": 1, "tracks": [{ "path": "A", "property": "rotation.y", "keys": [[0, 1]] }] })",
         {"tracks[0].property: must be one of"}},
        {true, R"({ "length": 1, "tracks": [{ "path": "A", "property": "scale", "keys": [0, 1] }] })",
         {"tracks[0].keys[0]: must be a [time, value] pair"}},
        {true, R"({ "length": 1, "events": [{ "time": 1.5, "method": "Hit" }, { "time": 0.5 }] })",
         {"events[0].time: is outside the clip", "events[1].method: must be a method name"}},
    };
    // One counter serves both folders: the ten controllers become Animators/Bad0 to Bad9 and the
    // four clips Clips/Bad10 to Bad13. Inserting a case renumbers those after it.
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = std::string(c.clip ? "Clips/Bad" : "Animators/Bad") + std::to_string(n++);
        Write(path, c.text);
        std::string error;
        const bool loaded = c.clip ? AnimationClip::Load(world, path, error) != nullptr
                                   : AnimatorController::Load(world, path, error) != nullptr;
        EXPECT_FALSE(loaded) << c.text;
        // rfind with position 0 is a starts-with test. For the state that uses Clips/Zero, the
        // message must still open with the controller's file, Animators/Bad4.json, and name the
        // clip's file after it.
        EXPECT_EQ(error.rfind(path + ".json: ", 0), 0u) << "names the file first: " << error;
        for (const std::string& e : c.expected) EXPECT_NE(error.find(e), std::string::npos) << error;
    }
    // Checks the whole folder in one pass, so the total depends on every file written above and in
    // SetUp. A new bad case must raise it by its number of problems, not by one.
    std::vector<std::string> errors;
    EXPECT_FALSE(AnimatorController::CheckContent(world, errors));
    // 19: one line per problem (Bad12 has two bad keys, Clips/Zero is bad too); the good clip is silent.
    EXPECT_EQ(errors.size(), 19u);
}

TEST_F(AnimatorContentTest, MissingControllerIsReportedAndTheAnimatorDoesNothing) {
    GameObject* o = world.CreateObject("Zombie");
    auto* anim = o->AddComponent<Animator>();
    // Taken before SetController, so lines logged earlier don't count.
    const int64_t before = Log::LastIndex();
    anim->SetController({"Animators/Missing"});
    anim->SetBool("Walk", true);
    anim->SetTrigger("Die");
    // The setters above return nothing, but Play reports its failure to the caller.
    EXPECT_FALSE(anim->Play("Idle"));
    world.Frame(0.1f);
    EXPECT_EQ(anim->controllerData(), nullptr);
    EXPECT_EQ(anim->currentStateName(), "");
    // The earlier SetBool(true) left nothing behind: without a controller there is no parameter to
    // hold the value.
    EXPECT_FALSE(anim->GetBool("Walk"));
    std::vector<LogLine> lines = Log::Since(before);
    // Counts lines of every level, so an extra warning from the setters, Play or the frame would
    // fail it too. It must also hold before lines[0] is read.
    ASSERT_EQ(lines.size(), 1u) << "one error, not one per call";
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("'Zombie'"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("Animators/Missing"), std::string::npos) << lines[0].text;
}

// Each case gets its own controller with states A and B and a single transition between them, so
// the state after one frame tells whether the conditions held.
TEST_F(AnimatorContentTest, EachConditionKindDecidesATransition) {
    // The conditions are the inside of a JSON array, so two objects separated by a comma make a
    // transition with two conditions. The set function runs after the controller is loaded and
    // before the frame.
    struct Case {
        const char* conditions;
        std::function<void(Animator&)> set;
        bool taken;
    };
    // Leaves the parameters at their defaults. A bool starts false, which is why If fails and
    // IfNot holds with nothing set.
    auto none = [](Animator&) {};
    const Case cases[] = {
        {R"({ "parameter": "b", "mode": "If" })", [](Animator& a) { a.SetBool("b", true); }, true},
        {R"({ "parameter": "b", "mode": "If" })", none, false},
        {R"({ "parameter": "b", "mode": "IfNot" })", none, true},
        {R"({ "parameter": "t", "mode": "If" })", [](Animator& a) { a.SetTrigger("t"); }, true},
        {R"({ "parameter": "t", "mode": "If" })", [](Animator& a) {
             // Set and reset before any frame runs, so the transition never sees the trigger.
             a.SetTrigger("t");
             a.ResetTrigger("t");
         }, false},
        {R"({ "parameter": "i", "mode": "Greater", "threshold": 2 })", [](Animator& a) { a.SetInteger("i", 3); }, true},
        {R"({ "parameter": "i", "mode": "Greater", "threshold": 2 })", [](Animator& a) { a.SetInteger("i", 2); }, false},
        {R"({ "parameter": "i", "mode": "Less", "threshold": 2 })", [](Animator& a) { a.SetInteger("i", 1); }, true},
        {R"({ "parameter": "i", "mode": "Equals", "threshold": -1 })", [](Animator& a) { a.SetInteger("i", -1); }, true},
        {R"({ "parameter": "i", "mode": "Equals", "threshold": 2 })", [](Animator& a) { a.SetInteger("i", 3); }, false},
        {R"({ "parameter": "i", "mode": "NotEqual", "threshold": 2 })", [](Animator& a) { a.SetInteger("i", 3); }, true},
        {R"({ "parameter": "f", "mode": "Greater", "threshold": 0.5 })", [](Animator& a) { a.SetFloat("f", 0.6f); }, true},
        {R"({ "parameter": "f", "mode": "Less", "threshold": 0.5 })", [](Animator& a) { a.SetFloat("f", 0.6f); }, false},
        {R"({ "parameter": "f", "mode": "Equals", "threshold": 0.25 })", [](Animator& a) { a.SetFloat("f", 0.25f); }, true},
        {R"({ "parameter": "f", "mode": "NotEqual", "threshold": 0.25 })", [](Animator& a) { a.SetFloat("f", 0.25f); }, false},
        // Every condition of a transition must hold.
        {R"({ "parameter": "b", "mode": "If" }, { "parameter": "i", "mode": "Equals", "threshold": 4 })",
         [](Animator& a) { a.SetBool("b", true); }, false},
        {R"({ "parameter": "b", "mode": "If" }, { "parameter": "i", "mode": "Equals", "threshold": 4 })",
         [](Animator& a) {
             // The counterpart of the case before it: the same two conditions, now with the int
             // set to 4 as well.
             a.SetBool("b", true);
             a.SetInteger("i", 4);
         }, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "Animators/Cond" + std::to_string(n++);
        // All four parameters are declared whatever the case uses. The transition has no exit
        // time, so time alone can't take it, and with no default state named the animator begins
        // in A, the first one listed.
        Write(path, std::string(R"({ "parameters": [
              { "name": "b", "type": "bool" }, { "name": "t", "type": "trigger" },
              { "name": "i", "type": "int" }, { "name": "f", "type": "float" } ],
            "states": [{ "name": "A", "clip": "Clips/One" }, { "name": "B", "clip": "Clips/One" }],
            "transitions": [{ "from": "A", "to": "B", "conditions": [)") + c.conditions + "] }] }");
        GameObject* o = world.CreateObject("O");
        auto* anim = o->AddComponent<Animator>();
        anim->SetController({path});
        // Stops at a controller that failed to load, which would otherwise show up below as an
        // empty state name.
        ASSERT_NE(anim->controllerData(), nullptr) << c.conditions;
        c.set(*anim);
        // One frame is enough: A is entered and its transition tested in the same step. With i at
        // 2, "Greater 2" stays in A because the comparison is strict; with i at 3 the frame ends
        // in B.
        world.Frame(0.1f);
        EXPECT_EQ(anim->currentStateName(), c.taken ? "B" : "A") << c.conditions;
        // Removes the object so that later cases don't go on stepping its animator in the shared
        // world.
        world.Destroy(o);
    }
}

}  // namespace
