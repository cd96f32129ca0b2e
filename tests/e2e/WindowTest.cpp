// The game in a real window (a virtual display in CI): it opens, renders frames and saves a picture
// of the window's contents.
#include "engine/render/Image.h"
#include "support/DriverSessionTest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <cstdlib>
#include <string>

namespace {

// Runs the binary through the shell with empty input and both outputs discarded, so only the exit
// code comes back. The arguments are pasted in unquoted: a path with a space in it would split
// into two.
int RunVornik(const std::string& args) {
    const std::string cmd = testsupport::VornikBinary() + " " + args + " </dev/null >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code; on Linux an exit code of 1 arrives as
    // 256. The -1 for an abnormal end, or for a shell that could not be started, can't be mistaken
    // for the 0 the callers expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowTest, WindowedRunSavesAPictureOfTheWindow) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none, and the skip comes before a child is started.
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/test.sh starts a virtual one)";
    testsupport::TempDir dir;
    const std::string png = dir.Str() + "/window.png";
    ASSERT_EQ(RunVornik("--frames 40 --seed 3 --data " + dir.Str() + " --screenshot " + png), 0);
    engine::Image image;
    std::string error;
    ASSERT_TRUE(engine::LoadPngPixels(png, image, &error)) << error;
    // No --size is passed, so this is the size the window run picks by itself.
    EXPECT_EQ(image.width, 624);
    EXPECT_EQ(image.height, 1344);
}

// Needs the output as well as the exit code, hence popen and not RunVornik. The variables are
// unset for the child alone, so the case runs the same on a machine that has a display.
TEST(WindowTest, WithoutADisplayTheGameSaysSoAndExitsNonZero) {
    testsupport::TempDir dir;
    // Standard error too: the message is the point, and the libraries' noise must not be there.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                            testsupport::VornikBinary() + " --seconds 1 --data " + dir.Str() +
                            " </dev/null 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    // Reads to the end of the pipe before pclose, so the child can't stall on a full pipe or lose
    // its reader. The buffer is not null-terminated, hence the explicit length.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << "the sound library's noise reached the terminal:\n"
                                                       << out;
    EXPECT_EQ(out.find("XDG_RUNTIME_DIR"), std::string::npos) << out;
}

// The frame-rate script's request: real-time frames in the window, with their figures; without a
// window there is nothing to time.
TEST(WindowTest, PlayRunsRealTimeFramesInTheWindowAndReportsTheirLengths) {
    using nlohmann::json;
    // Zero seconds, 601 seconds and a "paced" that is a string: each must be refused for its
    // arguments even where there is no window.
    const std::vector<json> bad = {{{"cmd", "play"}, {"seconds", 0}},
                                   {{"cmd", "play"}, {"seconds", 601}},
                                   {{"cmd", "play"}, {"seconds", 1}, {"paced", "yes"}}};
    std::vector<json> headless = bad;
    // The one well-formed request goes last, so r.back() is the reply that fails only for want of
    // a window.
    headless.push_back({{"cmd", "play"}, {"seconds", 0.2}});
    testsupport::TempDir dir;
    const std::vector<json> r = testsupport::DriveChild("--driver --seed 3 --data " + dir.Str(), headless);
    // Guards the indexing and back() below against a child that stopped answering early.
    ASSERT_EQ(r.size(), headless.size());
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(r[i]["code"], "badRequest") << bad[i];
    EXPECT_EQ(r.back()["code"], "notAvailable");

    // Checked only here, so the headless half above has run even where the rest is skipped.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (scripts/test.sh starts a virtual one)";
    const std::vector<json> w = testsupport::DriveChild("--driver --window --seed 3 --data " + dir.Str(),
                                                        {{{"cmd", "play"}, {"seconds", 1.5}}});
    ASSERT_EQ(w.size(), 1u);
    ASSERT_TRUE(w[0]["ok"]) << w[0];
    EXPECT_GT(w[0]["frames"].get<int>(), 0);
    EXPECT_GT(w[0]["fpsMedian"].get<double>(), 0);
    const json& ms = w[0]["frameMs"];
    EXPECT_LE(ms["median"].get<double>(), ms["p95"].get<double>());
    EXPECT_LE(ms["p95"].get<double>(), ms["max"].get<double>());
    // A bound below the 1.5 s asked for, which leaves room for timing jitter.
    EXPECT_GT(w[0]["realTime"].get<double>(), 1.0) << "the game's clock ran in real time";
}

// Has no display check, so it runs on every machine; the picture must have the size given on the
// command line.
TEST(WindowTest, HeadlessScreenshotNeedsNoDisplay) {
    testsupport::TempDir dir;
    const std::string png = dir.Str() + "/frame.png";
    ASSERT_EQ(RunVornik("--headless --frames 5 --size 400x800 --data " + dir.Str() + " --screenshot " + png),
              0);
    engine::Image image;
    ASSERT_TRUE(engine::LoadPngPixels(png, image));
    EXPECT_EQ(image.width, 400);
    EXPECT_EQ(image.height, 800);
}

}  // namespace
