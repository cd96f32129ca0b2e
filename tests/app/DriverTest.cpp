/*
 * Checks the driver's protocol: a line of JSON goes in, and a JSON reply comes back with "ok" and,
 * on failure, a code and an error text. The tests send their requests through Ask to a program
 * with its own temporary folder. They cover bad input, the two kinds of time (frames run by
 * "advance" and the calendar moved by "clock"), the background, the store, the scene and the end
 * of a session. The last test compares the pixels of two screenshots.
 */
#include "app/Driver.h"

#include "app/Program.h"
#include "support/DriverSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

using nlohmann::json;

namespace {

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.started()); }
    json Ask(const std::string& line) { return session.Ask(line); }

    // Comes first because the three members below are taken from it while the fixture is being
    // built.
    testsupport::DriverSession session{5};
    vornikapp::Program* program = &session.program();
    vornikapp::Driver* driver = &session.driver();
    const testsupport::TempDir& dir = session.dir();
};

TEST_F(DriverTest, BadRequestsAreAnsweredAndTheSessionGoesOn) {
    // Several lines are valid JSON with a value out of range. 5e15 seconds runs far past the year
    // 9999, and -1e11 seconds is over 3000 years back, before 1970. "9999-12-31T23:59:59-01:00" is
    // already the year 10000 in UTC. -1e39 fits a double but not a float, whose limit is about
    // 3.4e38, and 1e400 does not even fit a double.
    struct Case {
        const char* line;
        const char* code;
    } cases[] = {
        {"not json", "badRequest"},
        {"[1,2]", "badRequest"},
        {R"({"id":3})", "badRequest"},
        {R"({"cmd":"fly"})", "unknownCommand"},
        {R"({"cmd":"advance"})", "badRequest"},
        {R"({"cmd":"advance","seconds":"soon"})", "badRequest"},
        {R"({"cmd":"advance","seconds":-1})", "badRequest"},
        {R"({"cmd":"advance","seconds":1,"until":{"weather":"rain"}})", "badRequest"},
        {R"({"cmd":"inspect","path":"No/Such"})", "objectNotFound"},
        {R"({"cmd":"clock","setUtc":"tomorrow"})", "badRequest"},
        {R"({"cmd":"pause","paused":"yes"})", "badRequest"},
        {R"({"cmd":"log","since":"x"})", "badRequest"},
        {"[1e400]", "badRequest"},
        {R"({"cmd":"clock","advanceSeconds":1e300})", "badRequest"},
        {R"({"cmd":"clock","advanceSeconds":5e15})", "badRequest"},
        {R"({"cmd":"clock","advanceSeconds":-1e11})", "badRequest"},
        {R"({"cmd":"clock","setUtc":"1969-12-31T23:59:59Z"})", "badRequest"},
        {R"({"cmd":"clock","setUtc":"9999-12-31T23:59:59-01:00"})", "badRequest"},
        {R"({"cmd":"pointer","action":"down","x":1e300,"y":10})", "badRequest"},
        {R"({"cmd":"drag","from":[0,0],"to":[-1e39,0]})", "badRequest"},
    };
    // The cases share one session, so each reply also shows that the bad line before it did no
    // lasting harm.
    for (const auto& c : cases) {
        json r = Ask(c.line);
        EXPECT_FALSE(r["ok"].get<bool>()) << c.line;
        EXPECT_EQ(r["code"], c.code) << c.line;
        EXPECT_TRUE(r["error"].is_string());
    }
    // The id comes back with its own type: text here, a number in the last check.
    json hello = Ask(R"({"cmd":"hello","id":"h1"})");
    EXPECT_TRUE(hello["ok"].get<bool>());
    EXPECT_EQ(hello["id"], "h1");
    EXPECT_EQ(hello["protocol"], 1);
    EXPECT_EQ(Ask(R"({"cmd":"nope","id":9})")["id"], 9);  // ids are echoed on errors too
}

TEST_F(DriverTest, DeepRequestsAreRefusedAndTheClockStaysWithinItsYears) {
    // Nested far past any stack, in the request itself, in an echoed id, in an object path.
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    // The brackets are balanced, so depth is the only reason to refuse these lines. Each takes a
    // different route: the parser, the echo of the id, and the reading of an object path. Code
    // that calls itself once per level would run out of stack here.
    for (const std::string& line :
         {deep, R"({"cmd":"hello","id":)" + deep + "}", R"({"cmd":"objects","under":)" + deep + "}"}) {
        json r = Ask(line);
        EXPECT_EQ(r["code"], "badRequest");
    }
    // Refused moves leave the clock where it was; the last accepted second is 9999's last.
    const std::string before = Ask(R"({"cmd":"clock","get":true})")["utc"];
    // A refusal must come before the clock is touched, so the time read next has to equal the one
    // read before.
    EXPECT_EQ(Ask(R"({"cmd":"clock","advanceSeconds":5e15})")["code"], "badRequest");
    EXPECT_EQ(Ask(R"({"cmd":"clock","get":true})")["utc"], before);
    EXPECT_EQ(Ask(R"({"cmd":"clock","setUtc":"9999-12-31T23:59:59Z"})")["utc"], "9999-12-31T23:59:59Z");
    // One second past the last allowed one is refused, yet running frames for a second is still
    // accepted with the clock at its limit.
    EXPECT_EQ(Ask(R"({"cmd":"clock","advanceSeconds":1})")["code"], "badRequest");
    EXPECT_TRUE(Ask(R"({"cmd":"advance","seconds":1})")["ok"].get<bool>());
    EXPECT_EQ(Ask(R"({"cmd":"clock","setUtc":"1970-01-01T00:00:00Z"})")["utc"], "1970-01-01T00:00:00Z");
    EXPECT_TRUE(Ask(R"({"cmd":"advance","seconds":1})")["ok"].get<bool>());  // frames run at both ends
}

TEST_F(DriverTest, AdvanceRunsFixedFramesAndTheClockMoves) {
    json r = Ask(R"({"cmd":"advance","seconds":0.5})");
    // Half a second gives 30 frames, so a frame lasts 1/60 s. The exact count also relies on a new
    // session starting at frame 0.
    EXPECT_EQ(r["frame"], 30);
    // The tolerance allows for rounding in the summed frame times.
    EXPECT_NEAR(r["realTime"].get<double>(), 0.5, 1e-4);
    json c = Ask(R"({"cmd":"clock","setUtc":"2026-12-24T10:00:00Z"})");
    EXPECT_EQ(c["utc"], "2026-12-24T10:00:00Z");
    c = Ask(R"({"cmd":"clock","advanceSeconds":90})");
    // 90 s after 10:00:00 is 10:01:30. The first 16 characters end at the minutes, so the seconds
    // are left out of the comparison.
    EXPECT_EQ(c["utc"].get<std::string>().substr(0, 16), "2026-12-24T10:01");
}

TEST_F(DriverTest, PauseSavesTheLastConnectionThroughTheDataStore) {
    json before = Ask(R"({"cmd":"store","key":"TIME_LAST_CONNECTION"})");
    // The request uses the game's name for the key, and the reply shows the name in the store,
    // with the suffix 1.
    EXPECT_EQ(before["storeKey"], "TIME_LAST_CONNECTION1");
    EXPECT_FALSE(before["present"].get<bool>());
    // Fixing the clock before the pause makes the saved text predictable to the second.
    Ask(R"({"cmd":"clock","setUtc":"2030-01-02T03:04:05Z"})");
    Ask(R"({"cmd":"pause","paused":true})");
    json after = Ask(R"({"cmd":"store","key":"TIME_LAST_CONNECTION"})");
    EXPECT_TRUE(after["present"].get<bool>());
    EXPECT_EQ(after["value"], "2030-01-02T03:04:05Z");
}

TEST_F(DriverTest, TheBackgroundStopsTheGameAndTheReturnWelcomesTheTimeAway) {
    Ask(R"({"cmd":"advance","seconds":1})");
    Ask(R"({"cmd":"pause","paused":true})");
    // Both readings are taken in the background and compared with each other, so the test does not
    // depend on the exact frame at which the pause took hold.
    const json before = Ask(R"({"cmd":"advance","seconds":2})");
    const json during = Ask(R"({"cmd":"advance","seconds":2})");
    EXPECT_EQ(during["frame"], before["frame"]) << "no frames run in the background";
    EXPECT_EQ(during["gameTime"], before["gameTime"]);
    // The clock has to move between the pause and the return, since the gain is for the time
    // between them. 7200 s are the two hours.
    Ask(R"({"cmd":"clock","advanceSeconds":7200})");
    Ask(R"({"cmd":"pause","paused":false})");
    const json popup = Ask(R"({"cmd":"inspect","path":"**/offlineGain/popup"})");
    ASSERT_TRUE(popup["ok"].get<bool>()) << popup.dump();
    EXPECT_TRUE(popup["active"].get<bool>()) << "two hours away earn the welcome back";
    const json after = Ask(R"({"cmd":"advance","seconds":1})");
    EXPECT_GT(after["frame"].get<int64_t>(), during["frame"].get<int64_t>());
}

TEST_F(DriverTest, ObjectsAndInspectShowTheScene) {
    json objs = Ask(R"({"cmd":"objects"})")["objects"];
    bool found = false;
    // Looks through the whole list, because the order of the objects is not part of what is
    // tested.
    for (auto& o : objs) found |= o["path"] == "Managers/DataManager";
    EXPECT_TRUE(found);
    json insp = Ask(R"({"cmd":"inspect","path":"**/ResourcesManager"})");
    ASSERT_TRUE(insp["ok"].get<bool>()) << insp.dump();
    EXPECT_EQ(insp["components"][0]["type"], "ResourcesManager");
    EXPECT_TRUE(insp["components"][0]["fields"].is_object());
}

TEST_F(DriverTest, ServeStopsAtQuitAndAtEndOfInput) {
    // Holds a blank line and a request after "quit". The blank line gets no reply, "quit" gets
    // one, and the last "hello" must stay unread, which leaves two lines of output.
    std::istringstream in("{\"cmd\":\"hello\"}\n\n{\"cmd\":\"quit\"}\n{\"cmd\":\"hello\"}\n");
    std::ostringstream out;
    EXPECT_EQ(driver->Serve(in, out), 0);
    std::istringstream lines(out.str());
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) ++n;
    EXPECT_EQ(n, 2);  // hello and quit; nothing after quit
}

}  // namespace

#include "engine/core/World.h"
#include "engine/platform/TouchKeyboard.h"
#include "engine/render/Image.h"

namespace {

TEST_F(DriverTest, OnScreenKeyboardIsDrawnAsATextBox) {
    // No frame is advanced between the two screenshots, so the open keyboard is the only change
    // between them.
    const std::string before = dir.Str() + "/before.png", after = dir.Str() + "/after.png";
    std::string error;
    ASSERT_TRUE(program->Screenshot(before, error)) << error;
    program->world().Service<engine::TouchKeyboard>().Open("Player", {});
    ASSERT_TRUE(program->Screenshot(after, error)) << error;
    engine::Image a, b;
    ASSERT_TRUE(engine::LoadPngPixels(before, a));
    ASSERT_TRUE(engine::LoadPngPixels(after, b));
    // The box sits low on the screen, light on a dark band.
    const int x = 40, y = 1344 - 60;
    EXPECT_GT(engine::Image::Red(b.At(x, y)), 200);
    // Brightness alone would also pass if the scene were light at this spot, so the pixel must
    // differ from the one before as well.
    EXPECT_NE(a.At(x, y), b.At(x, y));
}

}  // namespace
