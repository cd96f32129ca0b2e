#include "engine/store/KvStore.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <regex>

namespace fs = std::filesystem;
using engine::KvStore;
using engine::OpenResult;
using engine::ValueKind;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class KvStoreTest : public ::testing::Test {
protected:
    std::string StorePath() const { return _dir.Str() + "/save.db"; }
    OpenResult Reopen() {
        _store.Close();
        return _store.Open(StorePath());
    }
    // Files moved aside, without the -wal/-shm companions that go with them.
    std::vector<std::string> DamagedFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(_dir.Path())) {
            std::string name = e.path().filename().string();
            if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    testsupport::TempDir _dir;
    KvStore _store;
};

TEST_F(KvStoreTest, ValuesKeepTheirKindAcrossAReopen) {
    ASSERT_EQ(_store.Open(StorePath()).status, OpenResult::Status::Opened);
    const std::string text = "{\"Items\":[1,2]}\n\ttabs, \"quotes\" and \xc3\xa9";
    _store.SetInt("LEVEL1", 42);
    _store.SetInt("MIN", std::numeric_limits<int32_t>::min());
    _store.SetFloat("SPEED", 0.1f);
    _store.SetFloat("NEG0", -0.0f);
    _store.SetFloat("NAN", std::numeric_limits<float>::quiet_NaN());
    _store.SetFloat("INF", -std::numeric_limits<float>::infinity());
    _store.SetString("COINS1", text);
    _store.SetString("EMPTY", "");
    _store.SetString(std::string("NUL\0KEY", 7), std::string("a\0b", 3));

    ASSERT_EQ(Reopen().status, OpenResult::Status::Opened);
    EXPECT_EQ(_store.GetInt("LEVEL1"), 42);
    EXPECT_EQ(_store.GetInt("MIN"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(_store.GetFloat("SPEED"), 0.1f);
    EXPECT_TRUE(std::signbit(_store.GetFloat("NEG0")));
    EXPECT_TRUE(std::isnan(_store.GetFloat("NAN")));
    EXPECT_EQ(_store.GetFloat("INF"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(_store.GetString("COINS1"), text);
    EXPECT_EQ(_store.Kind("EMPTY"), ValueKind::String);
    EXPECT_EQ(_store.GetString(std::string("NUL\0KEY", 7)), std::string("a\0b", 3));
    EXPECT_EQ(_store.Keys(), (std::vector<std::string>{"COINS1", "EMPTY", "INF", "LEVEL1", "MIN", "NAN",
                                                       "NEG0", std::string("NUL\0KEY", 7), "SPEED"}));
}

TEST_F(KvStoreTest, ReadingAnotherKindConverts) {
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    _store.SetInt("i", -7);
    _store.SetInt("big", 16777217);  // 2^24 + 1 has no exact float
    _store.SetFloat("f", -2.75f);
    _store.SetFloat("huge", 3e9f);
    _store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    _store.SetString("s", "12");

    EXPECT_EQ(_store.GetFloat("i"), -7.0f);
    EXPECT_EQ(_store.GetFloat("big"), 16777216.0f);
    EXPECT_EQ(_store.GetString("i"), "-7");
    EXPECT_EQ(_store.GetInt("f"), -2);  // toward zero, not floor
    EXPECT_EQ(_store.GetInt("huge", 5), 5);
    EXPECT_EQ(_store.GetInt("nan", 5), 5);
    EXPECT_EQ(_store.GetString("f"), "-2.75");
    EXPECT_EQ(_store.GetInt("s", 3), 3);
    EXPECT_EQ(_store.GetFloat("s", 1.5f), 1.5f);
    EXPECT_EQ(_store.GetInt("absent", 9), 9);
    EXPECT_EQ(_store.GetString("absent", "d"), "d");
    EXPECT_EQ(_store.Kind("absent"), ValueKind::None);
}

TEST_F(KvStoreTest, OverwriteDeleteAndDeleteAllReachTheFile) {
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    _store.SetInt("a", 1);
    _store.SetString("a", "now text");
    _store.SetInt("b", 2);
    _store.SetInt("c", 3);
    EXPECT_TRUE(_store.DeleteKey("b"));
    EXPECT_TRUE(_store.DeleteKey("never there"));

    ASSERT_TRUE(Reopen().Ok());
    EXPECT_EQ(_store.Kind("a"), ValueKind::String);
    EXPECT_EQ(_store.GetString("a"), "now text");
    EXPECT_FALSE(_store.HasKey("b"));
    EXPECT_EQ(_store.Keys(), (std::vector<std::string>{"a", "c"}));

    EXPECT_TRUE(_store.DeleteAll());
    EXPECT_TRUE(_store.Keys().empty());
    ASSERT_TRUE(Reopen().Ok());
    EXPECT_TRUE(_store.Keys().empty());
}

TEST_F(KvStoreTest, SetManyAndForceSave) {
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    EXPECT_TRUE(_store.SetMany({{"x", int32_t{1}}, {"y", 2.5f}, {"z", std::string("zz")}}));
    EXPECT_TRUE(_store.ForceSave());
    // After a truncating checkpoint the main file alone holds every commit.
    EXPECT_EQ(fs::file_size(StorePath() + "-wal"), 0u);
    ASSERT_TRUE(Reopen().Ok());
    EXPECT_EQ(_store.GetInt("x"), 1);
    EXPECT_EQ(_store.GetFloat("y"), 2.5f);
    EXPECT_EQ(_store.GetString("z"), "zz");
}

TEST_F(KvStoreTest, AStoreThatIsNotOpenAnswersDefaults) {
    EXPECT_EQ(_store.GetInt("a", 4), 4);
    EXPECT_FALSE(_store.SetInt("a", 1));
    EXPECT_FALSE(_store.HasKey("a"));
    EXPECT_FALSE(_store.ForceSave());
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    _store.SetInt("a", 1);
    _store.Close();
    EXPECT_EQ(_store.GetInt("a", 4), 4);
    EXPECT_FALSE(_store.DeleteAll());
    EXPECT_TRUE(_store.Keys().empty());
}

TEST_F(KvStoreTest, AFolderThatCannotBeCreatedIsAnErrorNotACrash) {
    WriteBytes(_dir.Str() + "/blocker", "a file where a folder should be");
    OpenResult r = _store.Open(_dir.Str() + "/blocker/data/save.db");
    EXPECT_EQ(r.status, OpenResult::Status::Failed);
    EXPECT_NE(r.message.find("blocker"), std::string::npos) << r.message;
    EXPECT_FALSE(_store.IsOpen());
    EXPECT_EQ(_store.GetInt("a", 4), 4);
}

// A store that another process holds locked is not damaged: it must be left alone, not moved aside.
TEST_F(KvStoreTest, ALockedStoreIsNotMovedAside) {
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    _store.SetInt("a", 1);
    _store.Close();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value=2;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    OpenResult r = _store.Open(StorePath());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(r.status, OpenResult::Status::Failed);
    EXPECT_TRUE(DamagedFiles().empty());
    ASSERT_TRUE(Reopen().Ok());
    EXPECT_EQ(_store.GetInt("a"), 1);
}

// The child writes keys one by one and reports each after its setter returns; the parent kills it
// mid-stream. Every reported key must be in the file.
TEST_F(KvStoreTest, EveryReportedWriteSurvivesAKillNine) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        KvStore store;
        if (!store.Open(StorePath()).Ok()) _exit(3);
        const std::string padding(200, 'p');
        for (int32_t i = 0;; ++i) {
            if (i % 2 == 0)
                store.SetInt("k" + std::to_string(i), i);
            else
                store.SetString("k" + std::to_string(i), padding + std::to_string(i));
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    close(fds[1]);
    int32_t last = -1, got = 0;
    while (last < 500 && read(fds[0], &got, sizeof got) == sizeof got) last = got;
    kill(pid, SIGKILL);
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;
    ASSERT_GE(last, 500);

    ASSERT_EQ(_store.Open(StorePath()).status, OpenResult::Status::Opened);
    for (int32_t i = 0; i <= last; ++i) {
        std::string key = "k" + std::to_string(i);
        if (i % 2 == 0)
            ASSERT_EQ(_store.GetInt(key, -1), i) << key;
        else
            ASSERT_EQ(_store.GetString(key), std::string(200, 'p') + std::to_string(i)) << key;
    }
    EXPECT_TRUE(DamagedFiles().empty());
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> damage;
};

void RandomBytes(const std::string& path) {
    std::mt19937 rng(7);
    std::string bytes(8192, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    WriteBytes(path, bytes);
}

void Truncate(const std::string& path) {
    fs::resize_file(path, fs::file_size(path) / 2);
}

void ForeignDatabase(const std::string& path) {
    fs::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Same table, but stamped as a later layout of the save: this version must not write into it.
void NewerLayout(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class DamagedStoreTest : public KvStoreTest,
                         public ::testing::WithParamInterface<std::tuple<DamageCase, bool>> {};

// Sessions: the first writes a big store; the second opens it (which writes the backup) and writes more;
// then the file is damaged. The third open must move the bad file aside intact and start from the backup,
// or from nothing when there is no backup.
TEST_P(DamagedStoreTest, IsMovedAsideAndTheGameStarts) {
    const auto& [damageCase, withBackup] = GetParam();
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    for (int i = 0; i < 400; ++i) _store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    _store.SetInt("LEVEL1", 7);
    _store.Close();
    if (withBackup) {
        ASSERT_TRUE(_store.Open(StorePath()).Ok());
        _store.SetInt("LEVEL1", 8);  // after the backup: lost with the damaged file
        _store.Close();
    }
    ASSERT_EQ(fs::exists(StorePath() + ".bak"), withBackup);
    ASSERT_FALSE(fs::exists(StorePath() + ".bak-wal"));

    damageCase.damage(StorePath());
    const std::string damagedBytes = ReadBytes(StorePath());

    OpenResult r = _store.Open(StorePath());
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(r.status,
              withBackup ? OpenResult::Status::RestoredFromBackup : OpenResult::Status::StartedFresh);
    ASSERT_EQ(DamagedFiles().size(), 1u);
    EXPECT_EQ(fs::path(r.movedTo).filename().string(), DamagedFiles()[0]);
    EXPECT_TRUE(std::regex_match(DamagedFiles()[0], std::regex(R"(save\.db\.damaged-\d{8}T\d{6}Z)")))
        << DamagedFiles()[0];
    EXPECT_EQ(ReadBytes(r.movedTo), damagedBytes);
    EXPECT_NE(r.message.find(r.movedTo), std::string::npos) << r.message;

    if (withBackup) {
        EXPECT_EQ(_store.GetInt("LEVEL1"), 7);
        EXPECT_EQ(_store.Keys().size(), 401u);
    } else {
        EXPECT_TRUE(_store.Keys().empty());
    }
    // The replacement is a working store.
    _store.SetInt("after", 1);
    ASSERT_EQ(Reopen().status, OpenResult::Status::Opened);
    EXPECT_EQ(_store.GetInt("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest,
                         ::testing::Combine(::testing::Values(DamageCase{"RandomBytes", RandomBytes},
                                                              DamageCase{"Truncated", Truncate},
                                                              DamageCase{"Foreign", ForeignDatabase},
                                                              DamageCase{"NewerLayout", NewerLayout}),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithBackup" : "NoBackup");
                         });

TEST_F(KvStoreTest, AnUnreadableBackupMeansAFreshStart) {
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    _store.SetInt("a", 1);
    _store.Close();
    RandomBytes(StorePath());
    RandomBytes(StorePath() + ".bak");
    OpenResult r = _store.Open(StorePath());
    EXPECT_EQ(r.status, OpenResult::Status::StartedFresh);
    EXPECT_NE(r.message.find("backup"), std::string::npos) << r.message;
    EXPECT_TRUE(_store.Keys().empty());
}

TEST_F(KvStoreTest, TwoDamagedFilesInOneSecondBothSurvive) {
    for (int i = 0; i < 2; ++i) {
        _store.Close();
        RandomBytes(StorePath());
        ASSERT_TRUE(_store.Open(StorePath()).Ok());
    }
    EXPECT_EQ(DamagedFiles().size(), 2u);
}

}  // namespace
