#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Numbered files counted from one read of their folder must agree with checking each number in
// turn: names that only look numbered, folders and other prefixes do not count.
TEST(ContentTest, CountSequenceStopsAtTheFirstGapAndCountsOnlyNumberedFiles) {
    testsupport::TempDir dir;
    testsupport::WriteContentFiles(dir, {{"Maps/Map0", "{}"},
                                         {"Maps/Map1", "{}"},
                                         {"Maps/Map2", "{}"},
                                         {"Maps/Map4", "{}"},
                                         {"Maps/Map5", "{}"},
                                         {"Maps/Map03", "{}"},
                                         {"Maps/Map6x", "{}"},
                                         {"Maps/Map-1", "{}"},
                                         {"Maps/Other7", "{}"},
                                         {"Top0", "{}"}});
    std::filesystem::create_directories(dir.Path() / "Maps" / "Map3.json");
    std::filesystem::create_directories(dir.Path() / "Maps" / "Map6.json");
    engine::World world;
    world.SetContentRoot(dir.Str());

    const struct {
        const char* path;
        int start;
        int count;
    } cases[] = {
        {"Maps/Map", 0, 3},    {"Maps/Map", 1, 2},   {"Maps/Map", 3, 0}, {"Maps/Map", 4, 2},
        {"Maps/Map", -1, 0},   {"Maps/Other", 7, 1}, {"Top", 0, 1},      {"Nowhere/Map", 0, 0},
        {"../Maps/Map", 0, 0}, {"/Maps/Map", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::Content::CountSequence(world, c.path, c.start), c.count)
            << c.path << " from " << c.start;
        int checked = 0;
        while (c.start >= 0 && engine::Content::Exists(world, c.path + std::to_string(c.start + checked)))
            ++checked;
        EXPECT_EQ(checked, c.count) << c.path << " from " << c.start << ", file by file";
    }
}

// A folder named like a content file, an empty file and a missing one: a clear error or an empty
// text, never a crash or a text made of whatever a folder reports.
TEST(ContentTest, ReadTextOfFoldersEmptyAndMissingFiles) {
    testsupport::TempDir dir;
    testsupport::WriteContentFiles(dir, {{"Empty", ""}, {"Full", "{\"a\": 1}"}});
    std::filesystem::create_directories(dir.Path() / "Folder.json");
    engine::World world;
    world.SetContentRoot(dir.Str());
    std::string text, error;
    EXPECT_TRUE(engine::Content::ReadText(world, "Full", text, error)) << error;
    EXPECT_EQ(text, "{\"a\": 1}");
    EXPECT_TRUE(engine::Content::ReadText(world, "Empty", text, error)) << error;
    EXPECT_EQ(text, "");
    EXPECT_FALSE(engine::Content::ReadText(world, "Folder", text, error));
    EXPECT_NE(error.find("could not be read"), std::string::npos) << error;
    EXPECT_FALSE(engine::Content::ReadText(world, "Missing", text, error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

}  // namespace
