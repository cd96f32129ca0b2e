/*
 * Checks that the key-value store keeps what it accepted, through reopening, killed processes,
 * refused writes and damaged files. Most tests open a store in a temporary folder, change keys,
 * and reopen it so that the answers come from the file and not from memory. Some look into the
 * file with SQLite directly, and others fork a child that writes until it is killed. The damage
 * tests follow the backup, which a later open of an existing save writes and which Open falls back
 * on when the save is bad, missing or empty.
 */
#include "engine/store/KvStore.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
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

// Read in binary so that files compare byte for byte; a file that cannot be opened gives an empty
// string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are out before the function returns.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class KvStoreTest : public ::testing::Test {
protected:
    std::string StorePath() const { return _dir.Str() + "/save.db"; }
    // Closing first makes every later read depend on what reached the file.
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
        // A directory is listed in no fixed order, so the names are sorted to make results
        // comparable.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Declared before the store, so it is destroyed after it: the folder outlives the open
    // database.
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
    // The lengths are given because a plain C string would end at the zero byte, turning the key
    // into "NUL".
    _store.SetString(std::string("NUL\0KEY", 7), std::string("a\0b", 3));

    ASSERT_EQ(Reopen().status, OpenResult::Status::Opened);
    EXPECT_EQ(_store.GetInt("LEVEL1"), 42);
    EXPECT_EQ(_store.GetInt("MIN"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(_store.GetFloat("SPEED"), 0.1f);
    // -0.0f equals 0.0f in a comparison, so only the sign bit tells whether it was kept. NaN needs
    // isnan for a like reason: it equals nothing, itself included.
    EXPECT_TRUE(std::signbit(_store.GetFloat("NEG0")));
    EXPECT_TRUE(std::isnan(_store.GetFloat("NAN")));
    EXPECT_EQ(_store.GetFloat("INF"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(_store.GetString("COINS1"), text);
    EXPECT_EQ(_store.Kind("EMPTY"), ValueKind::String);
    EXPECT_EQ(_store.GetString(std::string("NUL\0KEY", 7)), std::string("a\0b", 3));
    // Keys come back sorted, not in the order they were written.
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
    // 3e9 lies above the largest int32, 2147483647, so the caller's default comes back and not a
    // clipped number. NaN is handled the same way.
    EXPECT_EQ(_store.GetInt("huge", 5), 5);
    EXPECT_EQ(_store.GetInt("nan", 5), 5);
    EXPECT_EQ(_store.GetString("f"), "-2.75");
    // Text is not parsed, even when it looks like a number: "12" still gives the default.
    EXPECT_EQ(_store.GetInt("s", 3), 3);
    EXPECT_EQ(_store.GetFloat("s", 1.5f), 1.5f);
    EXPECT_EQ(_store.GetInt("absent", 9), 9);
    EXPECT_EQ(_store.GetString("absent", "d"), "d");
    EXPECT_EQ(_store.Kind("absent"), ValueKind::None);
}

TEST_F(KvStoreTest, OverwriteDeleteAndDeleteAllReachTheFile) {
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    _store.SetInt("a", 1);
    // Writing another kind under the same key replaces the entry, so only the string is left after
    // the reopen.
    _store.SetString("a", "now text");
    _store.SetInt("b", 2);
    _store.SetInt("c", 3);
    EXPECT_TRUE(_store.DeleteKey("b"));
    // Deleting a key that does not exist counts as success.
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
    // The values are typed explicitly, since the type of each one decides the kind it is stored
    // as.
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
    // The refused calls above do no lasting harm; the same object can still be opened.
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    _store.SetInt("a", 1);
    _store.Close();
    // Closing also forgets the values in memory, so the default is returned although the key is in
    // the file.
    EXPECT_EQ(_store.GetInt("a", 4), 4);
    EXPECT_FALSE(_store.DeleteAll());
    EXPECT_TRUE(_store.Keys().empty());
}

TEST_F(KvStoreTest, AFolderThatCannotBeCreatedIsAnErrorNotACrash) {
    // A plain file takes the place of a parent folder, so the folders for the store cannot be
    // created.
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
    // The second connection holds an exclusive lock with an uncommitted change. Rolling it back
    // later must leave the value 1, which the last check reads.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value=2;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Only the result is taken while the lock is held; the checks wait until the other connection
    // is closed.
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
        // The child keeps only the writing end of the pipe, the parent only the reading end.
        close(fds[0]);
        KvStore store;
        // _exit skips the exit handlers and buffered output inherited from the test process. The
        // codes 3 and 4 show up in the parent's message if the child ends on its own.
        if (!store.Open(StorePath()).Ok()) _exit(3);
        const std::string padding(200, 'p');
        for (int32_t i = 0;; ++i) {
            if (i % 2 == 0)
                store.SetInt("k" + std::to_string(i), i);
            else
                store.SetString("k" + std::to_string(i), padding + std::to_string(i));
            // The index is sent only after the setter has returned, so a number in the pipe is a
            // promise that this key is stored.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    // Without this the parent would hold a writing end itself, and its last read loop would never
    // see the end of the pipe.
    close(fds[1]);
    int32_t last = -1, got = 0;
    while (last < 500 && read(fds[0], &got, sizeof got) == sizeof got) last = got;
    // At least 500 keys are reported before the kill. Reading then goes on until the pipe is
    // empty, so last also counts reports sent just before the child died.
    kill(pid, SIGKILL);
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;
    ASSERT_GE(last, 500);

    // Opened, not RestoredFromBackup: the interrupted file must be usable as it is.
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

// One way to spoil a closed store; the name becomes part of the test's name.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> damage;
};

void RandomBytes(const std::string& path) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string bytes(8192, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    WriteBytes(path, bytes);
}

// Keeps the first half, so the file still begins like a database but has lost its later pages.
void Truncate(const std::string& path) {
    fs::resize_file(path, fs::file_size(path) / 2);
}

// The result is a sound SQLite file with some other program's table, so the store has to look at
// the contents and not just at whether the file opens.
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

// The flag says whether a backup exists, so the four kinds of damage make 4 × 2 = 8 tests.
class DamagedStoreTest : public KvStoreTest,
                         public ::testing::WithParamInterface<std::tuple<DamageCase, bool>> {};

// Sessions: the first writes a big store; the second opens it (which writes the backup) and writes more;
// then the file is damaged. The third open must move the bad file aside intact and start from the backup,
// or from nothing when there is no backup.
TEST_P(DamagedStoreTest, IsMovedAsideAndTheGameStarts) {
    const auto& [damageCase, withBackup] = GetParam();
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    // About 400 × 200 = 80,000 bytes of values, enough for the file to span many pages, so that
    // cutting it in half loses real data.
    for (int i = 0; i < 400; ++i) _store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    _store.SetInt("LEVEL1", 7);
    _store.Close();
    if (withBackup) {
        // This open backs up the store as the first session left it, with LEVEL1 at 7.
        ASSERT_TRUE(_store.Open(StorePath()).Ok());
        _store.SetInt("LEVEL1", 8);  // after the backup: lost with the damaged file
        _store.Close();
    }
    // Opening a new store writes no backup, so one exists only after the second session.
    ASSERT_EQ(fs::exists(StorePath() + ".bak"), withBackup);
    // The backup has to be complete in its single file, with no log beside it.
    ASSERT_FALSE(fs::exists(StorePath() + ".bak-wal"));

    damageCase.damage(StorePath());
    // Taken after the damage and before Open, to compare with the file that is moved aside.
    const std::string damagedBytes = ReadBytes(StorePath());

    OpenResult r = _store.Open(StorePath());
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(r.status,
              withBackup ? OpenResult::Status::RestoredFromBackup : OpenResult::Status::StartedFresh);
    ASSERT_EQ(DamagedFiles().size(), 1u);
    EXPECT_EQ(fs::path(r.movedTo).filename().string(), DamagedFiles()[0]);
    // The name ends in a time stamp: eight digits, T, six digits and Z.
    EXPECT_TRUE(std::regex_match(DamagedFiles()[0], std::regex(R"(save\.db\.damaged-\d{8}T\d{6}Z)")))
        << DamagedFiles()[0];
    EXPECT_EQ(ReadBytes(r.movedTo), damagedBytes);
    EXPECT_NE(r.message.find(r.movedTo), std::string::npos) << r.message;

    if (withBackup) {
        // The backup's 7, not the 8 written after it, along with the 400 other keys: 401 in all.
        EXPECT_EQ(_store.GetInt("LEVEL1"), 7);
        EXPECT_EQ(_store.Keys().size(), 401u);
    } else {
        EXPECT_TRUE(_store.Keys().empty());
    }
    // The replacement is a working store.
    _store.SetInt("after", 1);
    // A plain Opened shows that the damage is dealt with once and not found again at the next
    // start.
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
                             // Builds names such as TruncatedWithBackup from the two parameters.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithBackup" : "NoBackup");
                         });

TEST_F(KvStoreTest, AnUnreadableBackupMeansAFreshStart) {
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    _store.SetInt("a", 1);
    _store.Close();
    RandomBytes(StorePath());
    // The store was opened only once, so there is no real backup yet; this puts an unreadable one
    // in its place.
    RandomBytes(StorePath() + ".bak");
    OpenResult r = _store.Open(StorePath());
    EXPECT_EQ(r.status, OpenResult::Status::StartedFresh);
    // The player's loss is greater when the backup fails too, so the message has to mention it.
    EXPECT_NE(r.message.find("backup"), std::string::npos) << r.message;
    EXPECT_TRUE(_store.Keys().empty());
}

TEST_F(KvStoreTest, TwoDamagedFilesInOneSecondBothSurvive) {
    // Both rounds can fall into the same second and so ask for the same stamped name; the second
    // file must not replace the first.
    for (int i = 0; i < 2; ++i) {
        _store.Close();
        RandomBytes(StorePath());
        ASSERT_TRUE(_store.Open(StorePath()).Ok());
    }
    EXPECT_EQ(DamagedFiles().size(), 2u);
}

// Reads one key straight from the file, past the store's memory: what a crash would leave.
std::optional<std::string> InFile(const std::string& path, const std::string& key) {
    // A connection of its own sees only what has been committed. The result is empty both when the
    // file cannot be opened and when the key is not there.
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // SQLite turns integers into text here, so 6 comes back as "6". The string is copied
        // before finalize, which frees the column's memory.
        if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    // A handle may exist even after a failed open, so it is closed on both paths.
    sqlite3_close(db);
    return out;
}

TEST_F(KvStoreTest, ABatchReachesTheFileOnlyWhenTheOutermostOneEnds) {
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    {
        KvStore::Batch outer(_store);
        _store.SetInt("paid", 5);
        {
            KvStore::Batch inner(_store);
            _store.SetInt("bought", 1);
            // Set, deleted and set again in one batch: only the last state, 6, may reach the file.
            _store.DeleteKey("paid");
            _store.SetInt("paid", 6);
        }
        EXPECT_EQ(_store.GetInt("paid"), 6);  // reads see the batch at once
        // The inner batch has already ended, yet nothing is written, because the outer one is
        // still open.
        EXPECT_EQ(InFile(StorePath(), "paid"), std::nullopt);
        EXPECT_EQ(InFile(StorePath(), "bought"), std::nullopt);
        // Counts keys, not calls: four changes touched just "paid" and "bought".
        EXPECT_EQ(_store.UnsavedCount(), 2u);
        // Ends the batch before its scope does and returns whether the write succeeded. The
        // destructor must not end it a second time.
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(InFile(StorePath(), "paid"), "6");
    EXPECT_EQ(InFile(StorePath(), "bought"), "1");
    EXPECT_EQ(_store.UnsavedCount(), 0u);
    EXPECT_FALSE(_store.EndBatch());  // unbalanced: refused, nothing breaks
}

// The child pays and buys in one batch, again and again, with a plain write between batches; killed at
// any moment, the file never shows one without the other.
TEST_F(KvStoreTest, AKillNineNeverSplitsABatch) {
    std::mt19937 rng(1234);
    // The rounds share one file, so each child goes on from the state its killed predecessor left.
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            KvStore store;
            if (!store.Open(StorePath()).Ok()) _exit(3);
            // Resumes at the stored count. After the batch for i, bought is i + 1 and coins is
            // 1000000 - i; with bought at 51, coins must be 999950 and the note must end in 50.
            for (int32_t i = store.GetInt("bought");; ++i) {
                {
                    // No Commit is called: the end of the scope writes the three keys together.
                    KvStore::Batch b(store);
                    store.SetInt("coins", 1000000 - i);
                    store.SetString("note", std::string(300, 'n') + std::to_string(i));
                    store.SetInt("bought", i + 1);
                }
                store.SetInt("other", i);
                // Only every fiftieth step is reported, so that the child spends its time writing
                // to the store and not to the pipe.
                if (i % 50 == 0 && write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        close(fds[1]);
        int32_t got = 0;
        // Waits for up to two reports, so that batches have been written before the kill.
        for (int n = 0; n < 2 && read(fds[0], &got, sizeof got) == sizeof got; ++n) {
        }
        // A pause of up to 20 ms varies the point in the batch at which the child is struck.
        usleep(std::uniform_int_distribution<int>(0, 20000)(rng));
        kill(pid, SIGKILL);
        // Closed only after the kill; earlier, the child could stop on a broken pipe instead.
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;

        ASSERT_TRUE(Reopen().Ok());
        const int32_t bought = _store.GetInt("bought");
        // An empty store would mean that committed batches were lost.
        EXPECT_GT(bought, 0);
        EXPECT_EQ(_store.GetInt("coins"), 1000000 - (bought - 1)) << "round " << round;
        EXPECT_EQ(_store.GetString("note"), std::string(300, 'n') + std::to_string(bought - 1));
        // The next fork must not inherit an open SQLite connection, which may not be carried into
        // a child.
        _store.Close();
    }
}

// A file-size limit makes the disk refuse the next commit without any test hook in the store: the same
// failure a full disk gives. The refused keys must come back with whatever commits next.
class RefusedWriteTest : public KvStoreTest {
protected:
    void SetUp() override {
        // The default action of this signal ends the process. Ignored, a write beyond the limit
        // simply fails with an error, which the store can report.
        _oldHandler = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_oldLimit);
    }
    // Limit and signal handler belong to the whole process, so leaving them changed would spoil
    // the tests that follow.
    void TearDown() override {
        AllowWrites();
        signal(SIGXFSZ, _oldHandler);
    }
    // The write-ahead log cannot grow past its size now.
    void RefuseWrites() {
        rlimit l = _oldLimit;
        // Only the soft limit is lowered, since a process without privileges can raise it again as
        // far as the hard one. The store must be open, because the log's size is read from its
        // file.
        l.rlim_cur = static_cast<rlim_t>(fs::file_size(StorePath() + "-wal"));
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &l), 0);
    }
    void AllowWrites() { setrlimit(RLIMIT_FSIZE, &_oldLimit); }

    rlimit _oldLimit{};
    sighandler_t _oldHandler = SIG_DFL;
};

TEST_F(RefusedWriteTest, RefusedKeysStayUnsavedAndGoWithTheNextCommit) {
    struct Retry {
        const char* name;
        std::function<bool(KvStore&)> commit;
    };
    // Each row is one way to bring about the next commit. Writing the same value again matters
    // because memory already holds it: a store that skipped unchanged values would never send it.
    // Flush, ForceSave and Close bring no new key and must write what is owed.
    const Retry retries[] = {
        {"another key", [](KvStore& s) { return s.SetInt("other", 1); }},
        {"the same value again", [](KvStore& s) { return s.SetString("big", std::string(9000, 'b')); }},
        {"Flush", [](KvStore& s) { return s.Flush(); }},
        {"ForceSave", [](KvStore& s) { return s.ForceSave(); }},
        {"Close",
         [](KvStore& s) {
             // Close returns nothing, so true stands in and the checks after the reopen decide.
             s.Close();
             return true;
         }},
    };
    for (const Retry& retry : retries) {
        SCOPED_TRACE(retry.name);
        // Each row starts from an empty folder; the store was closed at the end of the row before.
        fs::remove_all(_dir.Path());
        fs::create_directories(_dir.Path());
        ASSERT_TRUE(_store.Open(StorePath()).Ok());
        // Committed while writes still work, so this is the value the file must go on showing.
        _store.SetInt("level", 1);
        RefuseWrites();
        {
            KvStore::Batch b(_store);
            _store.SetInt("level", 2);
            // At 9000 bytes the batch needs new room in the log, which the limit denies.
            _store.SetString("big", std::string(9000, 'b'));
            EXPECT_FALSE(b.Commit());
        }
        EXPECT_TRUE(_store.WritesFailing());
        EXPECT_EQ(_store.UnsavedCount(), 2u);
        // The batch counts as one failed commit although it holds two keys.
        EXPECT_EQ(_store.FailedCommits(), 1);
        EXPECT_FALSE(_store.LastWriteError().empty());
        EXPECT_EQ(_store.GetInt("level"), 2);     // the game goes on with what it has
        EXPECT_FALSE(_store.SetInt("other", 0));  // still refused: counted, still owed
        EXPECT_EQ(_store.FailedCommits(), 2);
        // Neither failed commit left a trace: the file still has the value from before the limit.
        EXPECT_EQ(InFile(StorePath(), "level"), "1");

        AllowWrites();
        EXPECT_TRUE(retry.commit(_store));
        EXPECT_FALSE(_store.WritesFailing());
        EXPECT_EQ(_store.UnsavedCount(), 0u);
        // Read back after a reopen, to prove that the owed keys are in the file and not only in
        // memory.
        ASSERT_TRUE(Reopen().Ok());
        EXPECT_EQ(_store.GetInt("level"), 2);
        EXPECT_EQ(_store.GetString("big").size(), 9000u);
        _store.Close();
    }
}

// A disk that takes no more bytes is not a damaged save: the open fails naming the cause, and the
// file is left exactly where it is.
TEST_F(RefusedWriteTest, AnOpenThatCannotWriteSaysWhyAndMovesNothing) {
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    _store.SetInt("LEVEL1", 9);
    _store.Close();
    rlimit none = _oldLimit;
    // With a limit of zero no regular file takes a byte, so opening fails on its first write.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    OpenResult r = _store.Open(StorePath());
    // Lifted before the checks, so that a report of a failure can itself be written to a file.
    AllowWrites();
    EXPECT_EQ(r.status, OpenResult::Status::Failed);
    EXPECT_EQ(r.message.find("integrity"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("cannot grow"), std::string::npos) << r.message;
    EXPECT_TRUE(DamagedFiles().empty());
    ASSERT_TRUE(Reopen().Ok());
    EXPECT_EQ(_store.GetInt("LEVEL1"), 9);
}

TEST_F(RefusedWriteTest, ARefusedImportChangesNothingInMemoryEither) {
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    _store.SetInt("a", 1);
    RefuseWrites();
    // Unlike a refused batch, whose values stay in memory and are owed, a refused SetMany is
    // dropped whole: "a" keeps 1, "b" never appears and nothing waits to be saved.
    EXPECT_FALSE(_store.SetMany({{"a", int32_t{2}}, {"b", std::string(9000, 'x')}}));
    EXPECT_EQ(_store.GetInt("a"), 1);
    EXPECT_FALSE(_store.HasKey("b"));
    EXPECT_EQ(_store.UnsavedCount(), 0u);
}

// A save that is missing or empty beside a backup with the player's keys is the backup's loss waiting
// to happen: the next start would back up the new, nearly empty game over it.
TEST_F(KvStoreTest, AMissingOrEmptySaveComesBackFromItsBackup) {
    // Each name is also a word that the message to the player must contain.
    const std::pair<const char*, std::function<void(const std::string&)>> cases[] = {
        {"missing", [](const std::string& p) { fs::remove(p); }},
        {"empty", [](const std::string& p) { WriteBytes(p, ""); }},
    };
    for (const auto& [name, loss] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(_dir.Path());
        fs::create_directories(_dir.Path());
        ASSERT_TRUE(_store.Open(StorePath()).Ok());
        _store.SetInt("LEVEL1", 40);
        _store.SetInt("Gems1", 12);
        ASSERT_TRUE(Reopen().Ok());  // writes the backup
        _store.Close();
        loss(StorePath());

        OpenResult r = _store.Open(StorePath());
        EXPECT_EQ(r.status, OpenResult::Status::RestoredFromBackup);
        EXPECT_NE(r.message.find(name), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("backup"), std::string::npos) << r.message;
        EXPECT_EQ(_store.GetInt("LEVEL1"), 40);
        _store.SetInt("LEVEL1", 41);
        // After the restore the save is an ordinary one again, and new progress (41) is not
        // replaced by the backup's 40.
        ASSERT_EQ(Reopen().status, OpenResult::Status::Opened);
        EXPECT_EQ(_store.GetInt("LEVEL1"), 41);
        _store.Close();
    }
}

TEST_F(KvStoreTest, ABackupWithMoreKeysThanTheSaveIsKeptAside) {
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    for (int i = 0; i < 10; ++i) _store.SetInt("k" + std::to_string(i), i);
    ASSERT_TRUE(Reopen().Ok());  // backup: 10 keys
    // Leaves far fewer keys than the backup holds, the state in which overwriting it would destroy
    // the better copy.
    _store.DeleteAll();
    _store.SetInt("LEVEL1", 1);
    ASSERT_TRUE(Reopen().Ok());  // the store has 1 key: the 10-key backup goes aside, not away

    std::vector<std::string> older;
    for (const auto& e : fs::directory_iterator(_dir.Path()))
        if (e.path().filename().string().starts_with("save.db.bak.older-"))
            older.push_back(e.path().string());
    ASSERT_EQ(older.size(), 1u);
    // Opening the kept file as a store of its own shows that it is whole and not just present.
    KvStore kept;
    ASSERT_TRUE(kept.Open(older[0]).Ok());
    EXPECT_EQ(kept.Keys().size(), 10u);
    kept.Close();
    KvStore backup;
    // The regular backup has moved on to the present state with its single key.
    ASSERT_TRUE(backup.Open(StorePath() + ".bak").Ok());
    EXPECT_EQ(backup.Keys(), std::vector<std::string>{"LEVEL1"});
}

TEST_F(KvStoreTest, TemporaryCopiesOfEndedProcessesAreCleanedAndLiveOnesLeft) {
    pid_t gone = fork();
    // The child ends at once, which yields the number of a process that is no longer running.
    if (gone == 0) _exit(0);
    // Until it is waited for, an ended child still holds its process number and would look alive.
    waitpid(gone, nullptr, 0);
    const std::string stale = StorePath() + ".bak.tmp-" + std::to_string(gone);
    // The parent of the test process is running, so a copy that bears its number may still be in
    // use and has to stay.
    const std::string live = StorePath() + ".bak.tmp-" + std::to_string(getppid());
    WriteBytes(stale, "x");
    WriteBytes(live, "x");
    ASSERT_TRUE(_store.Open(StorePath()).Ok());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
}

}  // namespace
