/*
 * Checks where the save folder is looked for and that only one holder can have it. The path test
 * sets the environment through ScopedEnv, and the lock tests use temporary folders and several
 * DataDirLock objects in one process.
 */
#include "engine/store/DataDir.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied first, because setenv may
    // invalidate the pointer from getenv.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Not copied, so the name must outlive the guard; the tests pass literals.
    const char* _name;
    // Empty means the variable was not set, which differs from set to an empty string.
    std::optional<std::string> _old;
};

TEST(DataDirTest, FlagThenXdgThenHome) {
    // Each row takes away the source the row before relied on. A relative XDG path is passed over
    // like an empty one.
    struct Case {
        const char* flag;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"saves", "/xdg", "/home/p", "saves"},
        {"", "/xdg", "/home/p", "/xdg/vornik"},
        {"", "", "/home/p", "/home/p/.local/share/vornik"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/vornik"},
        {"", nullptr, nullptr, "vornik-data"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(engine::ResolveDataDir(c.flag), c.expected) << "flag '" << c.flag << "'";
    }
    EXPECT_EQ(engine::StorePath("/d"), "/d/save.db");
}

TEST(DataDirTest, OneHolderAtATimeAndTheFolderIsFreeOnceLetGo) {
    testsupport::TempDir dir;
    // None of the three levels exists yet, so Acquire has to create them.
    const std::string folder = dir.Str() + "/not/yet/there";
    std::string error;
    engine::DataDirLock first;
    ASSERT_TRUE(first.Acquire(folder, error)) << error;
    {
        // The holder is the lock object, not the process, so even this second one is refused.
        engine::DataDirLock second;
        EXPECT_FALSE(second.Acquire(folder, error));
        EXPECT_NE(error.find("another vornik"), std::string::npos) << error;
        EXPECT_FALSE(second.held());
    }
    // Deleting the lock file does not let a second holder in: the folder itself is locked.
    std::filesystem::remove(folder + "/vornik.lock");
    {
        engine::DataDirLock second;
        EXPECT_FALSE(second.Acquire(folder, error));
        EXPECT_NE(error.find("another vornik"), std::string::npos) << error;
    }
    first.Release();
    engine::DataDirLock third;
    EXPECT_TRUE(third.Acquire(folder, error)) << error;
}

TEST(DataDirTest, AFolderThatCannotBeMadeSaysSo) {
    testsupport::TempDir dir;
    const std::string file = dir.Str() + "/plain-file";
    std::ofstream(file) << "x";
    std::string error;
    engine::DataDirLock lock;
    // A path below a plain file can never become a folder.
    EXPECT_FALSE(lock.Acquire(file + "/data", error));
    EXPECT_NE(error.find("cannot create the data folder " + file + "/data"), std::string::npos) << error;
}

}  // namespace
