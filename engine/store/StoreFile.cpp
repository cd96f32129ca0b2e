#include "engine/store/StoreFile.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

namespace fs = std::filesystem;

namespace engine {
namespace {

// Written into the SQLite header (PRAGMA application_id) so a file of ours can be told from any other
// SQLite database. The bytes spell "VnKv".
constexpr int32_t kApplicationId = 0x566E4B76;
// PRAGMA user_version of the current table layout. A file with another number was made by another version.
constexpr int kSchemaVersion = 1;
// A second process (the store tool while the game runs) may hold a lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

// Keys are compared byte for byte; the value column has no declared type, so SQLite keeps each value in the
// storage class it was written with (INTEGER, REAL, TEXT) and the kind column says which of ours it is.
constexpr const char* kCreateTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// SQLite result codes that mean the file itself is bad, as opposed to locked or unreachable.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() {
        if (db) sqlite3_close_v2(db);
    }
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() {
        if (stmt) sqlite3_finalize(stmt);
    }
};

// Runs one statement of constant text and hands back its first column as text or integer.
struct Query {
    int rc = SQLITE_OK;
    bool hasRow = false;
    std::string text;
    int64_t integer = 0;
};

Query QueryOne(sqlite3* db, const char* sql) {
    Query q;
    Statement s;
    q.rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (q.rc != SQLITE_OK) return q;
    q.rc = sqlite3_step(s.stmt);
    if (q.rc == SQLITE_ROW) {
        q.hasRow = true;
        q.integer = sqlite3_column_int64(s.stmt, 0);
        if (const unsigned char* t = sqlite3_column_text(s.stmt, 0))
            q.text.assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s.stmt, 0));
        q.rc = SQLITE_OK;
    } else if (q.rc == SQLITE_DONE) {
        q.rc = SQLITE_OK;
    }
    return q;
}

// A failure that says the file is bad names the step that found it; any other (a full disk, a lock,
// no permission) says what stands in the way, since the file itself may be fine.
StoreFile::Inspection Fail(sqlite3* db, int rc, const std::string& what, const std::string& path) {
    StoreFile::Inspection out;
    out.verdict = IsDamage(rc) ? StoreFile::Verdict::Damaged : StoreFile::Verdict::Error;
    out.reason = IsDamage(rc) ? fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))
                              : StoreFile::DescribeError(db, rc, path);
    return out;
}

StoreFile::Inspection Damaged(std::string reason) {
    StoreFile::Inspection out;
    out.verdict = StoreFile::Verdict::Damaged;
    out.reason = std::move(reason);
    return out;
}

// Reads one row into a value, or says why the row is not one we could have written.
bool ReadValue(sqlite3_stmt* s, int64_t kind, KvValue& out) {
    int type = sqlite3_column_type(s, 2);
    switch (static_cast<ValueKind>(kind)) {
        case ValueKind::Int: {
            if (type != SQLITE_INTEGER) return false;
            int64_t v = sqlite3_column_int64(s, 2);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return false;
            out = static_cast<int32_t>(v);
            return true;
        }
        case ValueKind::Float: {
            // SQLite turns a bound NaN into NULL, so NULL is how a NaN float comes back.
            if (type == SQLITE_NULL) {
                out = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
            double d = sqlite3_column_double(s, 2);
            if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return false;
            out = static_cast<float>(d);
            return true;
        }
        case ValueKind::String: {
            if (type != SQLITE_TEXT) return false;
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            out = std::string(t ? t : "", sqlite3_column_bytes(s, 2));
            return true;
        }
        case ValueKind::None:
            break;
    }
    return false;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// A temporary file of ours left by an interrupted copy, with the journal SQLite may have left beside it.
void RemoveTemp(const std::string& tmp) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(tmp + suffix, ec);
}

constexpr const char* kTempTag = ".tmp-";

// The process that wrote a temporary file, from its name; 0 when the name is not one of ours.
long TempOwner(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    long pid = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 100000000) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

std::string ErrnoText(int code) {
    return code ? std::strerror(code) : "";
}

}  // namespace

std::string StoreFile::TempPath(const std::string& destPath) {
    // One name per process: the game and the store tool may copy the same backup at once.
    return destPath + kTempTag + std::to_string(::getpid());
}

void StoreFile::RemoveStaleTemps(const std::string& storePath) {
    std::error_code ec;
    const fs::path folder =
        fs::path(storePath).parent_path().empty() ? fs::path(".") : fs::path(storePath).parent_path();
    const std::string base = fs::path(storePath).filename().string();
    std::vector<std::string> stale;
    for (const std::string& dest : {base, base + ".bak"}) {
        const std::string prefix = dest + kTempTag;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const long pid = TempOwner(name, prefix);
            // A copy in progress in a live process is left to it; one whose process is gone was cut short.
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                stale.push_back((folder / name).string());
        }
    }
    for (const std::string& tmp : stale) RemoveTemp(tmp);
}

std::string StoreFile::DescribeError(sqlite3* db, int rc, const std::string& path) {
    const int primary = rc & 0xff;
    const int sys = db ? sqlite3_system_errno(db) : 0;
    const std::string sqliteText = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    std::string folder = fs::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const std::string detail = sys ? ErrnoText(sys) : sqliteText;
    if (primary == SQLITE_FULL || sys == ENOSPC || sys == EDQUOT)
        return fmt::format("the disk holding {} is full ({})", folder, detail);
    if (sys == EFBIG) return fmt::format("the save file cannot grow: {}", detail);
    if (primary == SQLITE_READONLY || sys == EROFS || sys == EACCES || sys == EPERM)
        return fmt::format("the save {} or its folder cannot be written ({})", path, detail);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return fmt::format("another program is using {} ({})", path, sqliteText);
    if (primary == SQLITE_IOERR) {
        // SQLite reports a full disk met while mapping its shared-memory index as a plain I/O error.
        struct statvfs fsInfo {};
        if (::statvfs(folder.c_str(), &fsInfo) == 0 && fsInfo.f_bavail == 0)
            return fmt::format("the disk holding {} is full ({})", folder, detail);
        return fmt::format("the disk reported an error for {}: {}", path, detail);
    }
    return sys ? fmt::format("{} ({})", sqliteText, detail) : sqliteText;
}

StoreFile::Inspection StoreFile::Inspect(const std::string& path) {
    Connection c;
    int rc = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) return Fail(c.db, rc, "cannot open", path);
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);

    // The first statement is where SQLite reads the header: random bytes fail here with "not a database".
    Query check = QueryOne(c.db, "PRAGMA quick_check");
    if (check.rc != SQLITE_OK) return Fail(c.db, check.rc, "integrity check failed", path);
    if (check.text != "ok") return Damaged("integrity check failed: " + check.text);

    Query appId = QueryOne(c.db, "PRAGMA application_id");
    Query version = QueryOne(c.db, "PRAGMA user_version");
    Query objects = QueryOne(c.db, "SELECT count(*) FROM sqlite_master");
    for (const Query* q : {&appId, &version, &objects})
        if (q->rc != SQLITE_OK) return Fail(c.db, q->rc, "cannot read the header", path);

    if (appId.integer == 0 && objects.integer == 0) return {};  // a blank SQLite file
    if (appId.integer != kApplicationId)
        return Damaged(
            fmt::format("not a save of this game (a SQLite database with application id {})", appId.integer));
    if (version.integer != kSchemaVersion)
        return Damaged(fmt::format("save layout version {} is not the one this game reads ({})",
                                   version.integer, kSchemaVersion));

    // Column names, in order, are what we rely on when reading and writing.
    {
        Statement s;
        rc = sqlite3_prepare_v2(c.db, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", -1, &s.stmt,
                                nullptr);
        if (rc != SQLITE_OK) return Fail(c.db, rc, "cannot read the table layout", path);
        std::string columns;
        while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
            columns += std::string(name ? name : "") + ",";
        }
        if (rc != SQLITE_DONE) return Fail(c.db, rc, "cannot read the table layout", path);
        if (columns != "key,kind,value,") return Damaged("the save table has an unexpected layout");
    }

    Inspection out;
    out.verdict = Verdict::Ours;
    Statement s;
    rc = sqlite3_prepare_v2(c.db, "SELECT key, kind, value FROM kv", -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(c.db, rc, "cannot read the keys", path);
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        std::string key(k ? k : "", sqlite3_column_bytes(s.stmt, 0));
        KvValue value;
        if (!ReadValue(s.stmt, sqlite3_column_int64(s.stmt, 1), value))
            return Damaged(fmt::format("key \"{}\" holds a value that does not match its kind", key));
        out.values.emplace(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) return Fail(c.db, rc, "cannot read the keys", path);
    return out;
}

bool StoreFile::CreateSchema(sqlite3* db, std::string& error) {
    std::string sql =
        fmt::format("BEGIN IMMEDIATE; PRAGMA application_id = {}; PRAGMA user_version = {}; {}; COMMIT;",
                    kApplicationId, kSchemaVersion, kCreateTable);
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = DescribeError(db, sqlite3_extended_errcode(db), sqlite3_db_filename(db, "main"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool StoreFile::MoveAside(const std::string& path, std::string& movedTo, std::string& error,
                          const char* tag) {
    std::string base = path + tag + UtcStamp();
    std::string target = base;
    // Two damaged files in the same second (a crash loop) must not overwrite each other.
    for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n)
        target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = fmt::format("cannot move {} to {}: {}", path, target, ec.message());
        return false;
    }
    movedTo = target;
    // A -wal left beside a new save.db would be replayed into it, so failing to move one is fatal too.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            error = fmt::format("cannot move {} to {}: {}", path + suffix, target + suffix, ec.message());
            return false;
        }
    }
    return true;
}

bool StoreFile::Backup(sqlite3* db, const std::string& destPath, std::string& error) {
    const std::string tmp = TempPath(destPath);
    RemoveTemp(tmp);
    {
        Connection dest;
        int rc = sqlite3_open_v2(tmp.c_str(), &dest.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            error = fmt::format("cannot create {}: {}", tmp,
                                dest.db ? sqlite3_errmsg(dest.db) : sqlite3_errstr(rc));
            return false;
        }
        sqlite3_backup* backup = sqlite3_backup_init(dest.db, "main", db, "main");
        if (!backup) {
            error = sqlite3_errmsg(dest.db);
            return false;
        }
        rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            error = fmt::format("backup failed: {}", sqlite3_errstr(rc));
            RemoveTemp(tmp);
            return false;
        }
        // The copied header still says WAL; a rollback-journal file reads on its own, even read-only.
        Query mode = QueryOne(dest.db, "PRAGMA journal_mode = DELETE");
        if (mode.rc != SQLITE_OK || mode.text != "delete") {
            error = fmt::format("cannot finish {}: {}", tmp, sqlite3_errmsg(dest.db));
            RemoveTemp(tmp);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, destPath, ec);
    if (ec) {
        error = fmt::format("cannot replace {}: {}", destPath, ec.message());
        RemoveTemp(tmp);
        return false;
    }
    return true;
}

bool StoreFile::Restore(const std::string& backupPath, const std::string& destPath, std::string& error) {
    const std::string tmp = TempPath(destPath);
    RemoveTemp(tmp);
    std::error_code ec;
    fs::copy_file(backupPath, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(tmp, destPath, ec);
    if (ec) {
        error = fmt::format("cannot copy {} to {}: {}", backupPath, destPath, ec.message());
        RemoveTemp(tmp);
        return false;
    }
    return true;
}

}  // namespace engine
