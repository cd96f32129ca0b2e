/*
 * Exercises the command line tool for the save store by calling its entry function with arguments
 * and two text streams. Each command opens the store in the test's own folder anew, so what a
 * later command sees has really been written. The exit code is 0 for success, 1 for a command that
 * could not be carried out and 2 for wrong usage or a value that does not fit. Every key has a
 * kind (int, float or string), and many of the checks are about that kind surviving a change, an
 * export or an import.
 */
#include "app/StoreTool.h"

#include "engine/store/DataDir.h"
#include "engine/store/KvStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct Outcome {
    int code = 0;
    std::string out;
    std::string err;
};

class StoreToolTest : public ::testing::Test {
protected:
    // Takes the arguments by value, because it puts the folder in front of them and the caller's
    // list must stay as it was for failure messages.
    Outcome Run(std::vector<std::string> args) {
        // In front: after a "--" it would be a value.
        args.insert(args.begin(), {"--data", _dir.Str()});
        std::ostringstream out, err;
        Outcome o;
        o.code = vornikapp::RunStoreTool(args, out, err);
        o.out = out.str();
        o.err = err.str();
        return o;
    }
    // Runs a command that must succeed and returns what it printed.
    std::string Ok(std::vector<std::string> args) {
        Outcome o = Run(args);
        // Not fatal, since gtest's fatal assertions work only in functions that return void. A
        // failed command is recorded and the test goes on.
        EXPECT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(o.err, "");
        return o.out;
    }
    // With a text the file is written; without one only the path is made, for a command that
    // creates the file itself.
    std::string File(const std::string& name, const std::string& text = "") {
        std::string path = _dir.Str() + "/" + name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // any command reads it.
        if (!text.empty()) std::ofstream(path) << text;
        return path;
    }

    testsupport::TempDir _dir;
};

TEST_F(StoreToolTest, SetGetListDelete) {
    // Without a flag the kind follows the look of the value: 3 is an int, 0.1 a float, other text
    // a string. "007" needs --string, or its zeros would be lost.
    Ok({"set", "LEVEL1", "3"});
    Ok({"set", "SPEED1", "0.1"});
    Ok({"set", "PSEUDO1", "Zed\tthe\nbrave"});
    Ok({"set", "CODE1", "007", "--string"});
    Ok({"set", "NEG1", "-5"});
    EXPECT_EQ(Ok({"get", "LEVEL1"}), "3\n");
    EXPECT_EQ(Ok({"get", "SPEED1"}), "0.1\n");
    EXPECT_EQ(Ok({"get", "PSEUDO1"}), "Zed\tthe\nbrave\n");
    // The list is sorted by key and writes a tab or line break as \t or \n, which keeps one line
    // per key. "get" above prints the same value raw.
    EXPECT_EQ(Ok({"list"}),
              "CODE1\tstring\t007\n"
              "LEVEL1\tint\t3\n"
              "NEG1\tint\t-5\n"
              "PSEUDO1\tstring\tZed\\tthe\\nbrave\n"
              "SPEED1\tfloat\t0.1\n");

    // An existing key keeps its kind when no flag is given; a flag changes it.
    Ok({"set", "LEVEL1", "4"});
    // 8 looks like an int, but CODE1 was stored as a string and stays one.
    Ok({"set", "CODE1", "8"});
    Ok({"set", "SPEED1", "2.5", "--string"});
    // Read through the store itself, which gives the kind without the tool's formatting. It is
    // closed again before the next command opens the same file.
    engine::KvStore store;
    ASSERT_TRUE(store.Open(engine::StorePath(_dir.Str())).Ok());
    EXPECT_EQ(store.GetInt("LEVEL1"), 4);
    EXPECT_EQ(store.Kind("CODE1"), engine::ValueKind::String);
    EXPECT_EQ(store.Kind("SPEED1"), engine::ValueKind::String);
    store.Close();

    Ok({"delete", "LEVEL1"});
    // A missing key is a failed command, not wrong usage: code 1, the key named in the error, and
    // nothing on the normal output that a script could take for a value.
    Outcome gone = Run({"get", "LEVEL1"});
    EXPECT_EQ(gone.code, 1);
    EXPECT_NE(gone.err.find("LEVEL1"), std::string::npos);
    EXPECT_EQ(gone.out, "");
    EXPECT_EQ(Run({"delete", "LEVEL1"}).code, 1);
}

TEST_F(StoreToolTest, BadUsageAndBadValuesExitTwoWithOneLine) {
    Ok({"set", "LEVEL1", "3"});
    // 2147483648 is one more than the largest 32-bit int, and 1e40 is beyond the float range of
    // about 3.4e38. 99999999999 has no flag and is still refused, not turned quietly into a float
    // or a string.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"get"},
        {"get", "A", "B"},
        {"set", "A"},
        {"list", "--bogus"},
        {"get", "LEVEL1", "--int"},
        {"set", "A", "1", "--int", "--float"},
        {"set", "A", "abc", "--int"},
        {"set", "A", "2147483648", "--int"},
        {"set", "A", "1.5", "--int"},
        {"set", "A", "1e40", "--float"},
        {"set", "A", "nan", "--float"},
        {"set", "A", "99999999999"},  // looks like an int, does not fit one
        {"set", "LEVEL1", "ten"},     // an int key stays an int
    };
    for (const auto& args : cases) {
        Outcome o = Run(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(o.code, 2) << shown;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << shown << "-> " << o.err;
    }
    // Shows that no case left a trace: LEVEL1 keeps its value, and the key A was never created.
    EXPECT_EQ(Ok({"list"}), "LEVEL1\tint\t3\n");

    // A missing --data folder is usage, not a search of the default folder.
    std::ostringstream out, err;
    // Called directly, because Run would add a valid --data folder in front.
    EXPECT_EQ(vornikapp::RunStoreTool({"list", "--data"}, out, err), 2);
}

TEST_F(StoreToolTest, ValuesThatLookLikeOptionsOrNumbers) {
    // After "--" the next argument is a value, even when it begins with dashes.
    Ok({"set", "A", "--", "--not-an-option"});
    EXPECT_EQ(Ok({"get", "A"}), "--not-an-option\n");
    Ok({"set", "B", "+7"});
    // The smallest 32-bit int still fits. Below it, 1e3 becomes a float because of its exponent,
    // and 1.5.2 a string because only its beginning is a number.
    Ok({"set", "C", "-2147483648"});
    Ok({"set", "D", "1e3"});
    Ok({"set", "E", "1.5.2"});
    EXPECT_EQ(Ok({"list"}),
              "A\tstring\t--not-an-option\n"
              "B\tint\t7\n"
              "C\tint\t-2147483648\n"
              "D\tfloat\t1000\n"
              "E\tstring\t1.5.2\n");
}

TEST_F(StoreToolTest, ExportThenImportRestoresEveryKindExactly) {
    Ok({"set", "I", "-12"});
    Ok({"set", "F", "0.1"});
    // A whole number stored as a float; the export must write it as 3.0 and not as 3.
    Ok({"set", "G", "3", "--float"});
    Ok({"set", "S", "{\"Items\":[1]}\nline two"});
    {
        engine::KvStore store;
        ASSERT_TRUE(store.Open(engine::StorePath(_dir.Str())).Ok());
        // Written past the tool, since "set" refuses nan. JSON has no number for it either, so the
        // export must find another form. 1.4e-45 is about the smallest float above zero and would
        // be lost by careless rounding.
        store.SetFloat("NAN", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("TINY", 1.4e-45f);
    }
    std::string exported = File("export.json");
    Ok({"export", exported});

    auto doc = nlohmann::json::parse(std::ifstream(exported));
    EXPECT_EQ(doc["format"], "vornik-store");
    // The export is sorted by key, so F is entry 0 and G is entry 1.
    EXPECT_EQ(doc["keys"][0]["key"], "F");
    EXPECT_EQ(doc["keys"][0]["value"].dump(), "0.1");  // shortest digits, not 0.10000000149011612
    EXPECT_EQ(doc["keys"][1]["value"].dump(), "3.0");

    std::string before = Ok({"list"});
    // One key is deleted, one changed and one added. The import must bring back the first two and
    // leave the third alone, as it merges and does not replace the store. EXTRA sorts before F, so
    // its line stands in front of the old list.
    Ok({"delete", "I"});
    Ok({"set", "F", "9"});
    Ok({"set", "EXTRA", "kept"});
    Ok({"import", exported});
    std::string after = Ok({"list"});
    EXPECT_EQ(after, "EXTRA\tstring\tkept\n" + before);
}

TEST_F(StoreToolTest, ABadImportChangesNothing) {
    Ok({"set", "LEVEL1", "3"});
    // The first entry is good and would set LEVEL1 to 9. An import that wrote entries as it read
    // them would leave that 9 behind when the second entry fails, so everything has to be checked
    // before the first write.
    const std::string valid =
        R"({"format":"vornik-store","version":1,"keys":[{"key":"LEVEL1","kind":"int","value":9},)";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not json", "{ nope"},
        {"wrong format", R"({"format":"other","version":1,"keys":[]})"},
        {"future version", R"({"format":"vornik-store","version":2,"keys":[]})"},
        {"keys not an array", R"({"format":"vornik-store","version":1,"keys":{}})"},
        {"last entry bad", valid + R"({"key":"X","kind":"int","value":"abc"}]})"},
        {"int out of range", valid + R"({"key":"X","kind":"int","value":2147483648}]})"},
        {"float out of range", valid + R"({"key":"X","kind":"float","value":1e300}]})"},
        {"unknown kind", valid + R"({"key":"X","kind":"bool","value":true}]})"},
        {"missing value", valid + R"({"key":"X","kind":"string"}]})"},
        {"duplicate key", valid + R"({"key":"LEVEL1","kind":"int","value":1}]})"},
    };
    for (const auto& [name, text] : cases) {
        Outcome o = Run({"import", File("bad.json", text)});
        EXPECT_EQ(o.code, 1) << name;
        EXPECT_NE(o.err.find("nothing changed"), std::string::npos) << name << ": " << o.err;
        // Still 3 after each case, including the one that names LEVEL1 twice.
        EXPECT_EQ(Ok({"list"}), "LEVEL1\tint\t3\n") << name;
    }
    Outcome missing = Run({"import", _dir.Str() + "/no-such-file.json"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no-such-file.json"), std::string::npos);
    // The export does not create missing folders; it fails with code 1.
    EXPECT_EQ(Run({"export", _dir.Str() + "/no-such-folder/out.json"}).code, 1);
}

TEST_F(StoreToolTest, ADamagedStoreIsReportedAndMovedAside) {
    // No command has run yet in this test, so the folder is made here before the broken file is
    // put in it.
    std::filesystem::create_directories(_dir.Path());
    std::ofstream(engine::StorePath(_dir.Str()))
        << "certainly not a database, but long enough to have a header";
    // The command still succeeds: it carries on with an empty store and reports the renamed file
    // on the error stream.
    Outcome o = Run({"list"});
    EXPECT_EQ(o.code, 0);
    EXPECT_NE(o.err.find(".damaged-"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
}

TEST_F(StoreToolTest, ChangesAreRefusedWhileTheSaveIsInUseAndReadsAreNot) {
    Ok({"set", "LEVEL1", "3"});
    // Exported before the lock is taken, so the import below has a valid file and can be refused
    // only because of the lock.
    Ok({"export", File("dump.json")});
    engine::DataDirLock game;
    std::string error;
    // Holds the folder as a running game would, until the Release further down.
    ASSERT_TRUE(game.Acquire(_dir.Str(), error)) << error;
    for (const std::vector<std::string>& edit : {std::vector<std::string>{"set", "LEVEL1", "9"},
                                                 {"delete", "LEVEL1"},
                                                 {"import", _dir.Str() + "/dump.json"}}) {
        Outcome o = Run(edit);
        EXPECT_EQ(o.code, 1) << edit[0];
        // The message repeats the command's own name, so each of the three edits is checked for
        // its own wording.
        EXPECT_NE(o.err.find("cannot " + edit[0] + " while the save is in use"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("another vornik"), std::string::npos) << o.err;
    }
    EXPECT_EQ(Ok({"get", "LEVEL1"}), "3\n");
    Ok({"list"});
    game.Release();
    // The same edit that was refused now succeeds, which shows the lock was the only obstacle.
    Ok({"set", "LEVEL1", "9"});
    EXPECT_EQ(Ok({"get", "LEVEL1"}), "9\n");
}

}  // namespace
