// The real binary as a child process: exit codes, saves on disk, a damaged save moved aside.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using testsupport::ChildRun;

// Each call starts the program afresh, so a later call sees what an earlier one did only through
// the directory both are given with --data. The tests below rely on this: one run plays, the next
// reads the store it left behind.
ChildRun Vornik(const std::string& args, const std::string& input = "") {
    return testsupport::RunVornik(args, input);
}

TEST(ProgramTest, HeadlessRunEndsAndSaves) {
    testsupport::TempDir data;
    ChildRun r = Vornik("--headless --seed 1 --frames 30 --data " + data.Str());
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(fs::exists(data.Path() / "save.db"));
    ChildRun get = Vornik("store get TIME_LAST_CONNECTION1 --data " + data.Str());
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out.size(), 21u);  // 2026-12-23T06:38:06Z + newline
}

TEST(ProgramTest, BadOptionsExitWithTwo) {
    // Each entry is run by itself. 18446744073709551616 is 2^64, one more than an unsigned 64-bit
    // seed can hold, and --headless alone names neither frames nor seconds to stop at.
    for (const char* args :
         {"--bogus", "--size 10", "--size axb", "--frames -3", "--log-level loud", "--frames 1 --seconds 1",
          "--headless", "--seconds inf", "--seconds 1e300", "--seed -1", "--seed 18446744073709551616",
          "--seed 7x", "--frames 1 --screenshot ''"}) {
        EXPECT_EQ(Vornik(args).code, 2) << args;
    }
    const ChildRun help = Vornik("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* form : {"vornik store (list", "vornik notifications", "vornik --check-content", "mouse"})
        EXPECT_NE(help.out.find(form), std::string::npos) << form << " missing from:\n" << help.out;
}

TEST(ProgramTest, DamagedSaveIsMovedAsideAndTheGameStarts) {
    testsupport::TempDir data;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the child opens it.
    std::ofstream(data.Path() / "save.db") << "this is not a save file at all, just some bytes";
    ChildRun r = Vornik("--headless --frames 5 --data " + data.Str());
    EXPECT_EQ(r.code, 0);
    bool movedAside = false;
    // Searching backwards from position 0 can only match at the start of the name, so whatever
    // follows the prefix is accepted.
    for (auto& e : fs::directory_iterator(data.Path()))
        if (e.path().filename().string().rfind("save.db.damaged-", 0) == 0) {
            movedAside = true;
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, "this is not a save file at all, just some bytes");  // kept as it was
        }
    EXPECT_TRUE(movedAside);
    // A second process can read a value under the same directory, so the first left a working
    // store behind after moving the bad file.
    EXPECT_EQ(Vornik("store get TIME_LAST_CONNECTION1 --data " + data.Str()).code, 0);
}

TEST(ProgramTest, DriverRepliesOnlyJsonLines) {
    testsupport::TempDir data;
    ChildRun r =
        Vornik("--driver --data " + data.Str(), "{\"cmd\":\"hello\"}\ngarbage\n{\"cmd\":\"quit\"}\n");
    EXPECT_EQ(r.code, 0);
    std::istringstream lines(r.out);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        EXPECT_EQ(line.front(), '{') << line;
    }
    // Three lines went in and three must come out: the one that is not JSON gets its own reply,
    // and the quit after it is still answered.
    EXPECT_EQ(n, 3);
}

}  // namespace

namespace {

TEST(ProgramTest, ShippedContentHasNoErrors) {
    ChildRun r = Vornik("--check-content");
    EXPECT_EQ(r.code, 0) << r.out;
    // The leading space matters: without it, "10 errors" would match too.
    EXPECT_NE(r.out.find(" 0 errors"), std::string::npos) << r.out;
}

TEST(ProgramTest, ContentCheckReadsMergeItemsAndRefusesDeepRecords) {
    testsupport::TempDir dir;
    const fs::path content = dir.Path() / "content";
    // The bad records go into a copy, so the shipped content stays as it is for other tests.
    fs::copy(VORNIK_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    {
        std::ofstream(content / "Items" / "Ammo9.json") << R"({"guid":"ammo-9","price":"free"})";
        std::ofstream(content / "Items" / "Ammo10.json") << R"({"guid":"ammo-1","sprite":"Shapes/None"})";
        // As many brackets close as open, so the record is well formed and only its nesting can
        // get it refused.
        const int depth = 20000;
        std::ofstream(content / "Zombies" / "Deep.json")
            << R"({"name":"Deep","components":[{"type":"Zombie","hp":)" << std::string(depth, '[')
            << std::string(depth, ']') << "}]}";
    }
    ChildRun r = Vornik("--check-content --content " + content.string());
    // Faulty content ends with 1, unlike the 2 that bad options give.
    EXPECT_EQ(r.code, 1) << r.out;
    // One run must report all four, two of them for Ammo10.json, so the check has to carry on past
    // the first problem.
    for (const char* expected :
         {"Items/Ammo9.json: wrong type for 'price'", "Zombies/Deep.json: not valid JSON: nested",
          "Items/Ammo10.json: guid: \"ammo-1\" is also the guid of Items/Ammo1",
          "Items/Ammo10.json: sprite: no content file 'Shapes/None'"})
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
}

}  // namespace
