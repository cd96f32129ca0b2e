#include "engine/store/KvStore.h"

#include "engine/compat/Bit.h"
#include "engine/compat/CharConv.h"
#include "engine/store/StoreFile.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kUpsertSql =
    "INSERT INTO kv (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM kv";

// Floats compare by bits so that 0.0 and -0.0 are different values and a NaN equals itself.
bool SameValue(const KvValue& a, const KvValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// The text is bound without a copy: it must outlive the step, which it does in every caller.
int BindAndStep(sqlite3_stmt* stmt, const std::string& key, const KvValue& value) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, static_cast<int>(KvStore::KindOf(value)));
    if (const int32_t* i = std::get_if<int32_t>(&value))
        sqlite3_bind_int(stmt, 3, *i);
    else if (const float* f = std::get_if<float>(&value))
        sqlite3_bind_double(stmt, 3, *f);
    else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

}  // namespace

KvStore::~KvStore() {
    Close();
}

OpenResult KvStore::Open(const std::string& path) {
    Close();
    _path = path;
    _reportedClosed = false;
    _failing = false;
    _failedCommits = 0;
    _lastWriteError.clear();

    OpenResult result;
    result.status = OpenResult::Status::Opened;
    auto fail = [&](std::string message) {
        spdlog::error("{}", message);
        Close();
        result.status = OpenResult::Status::Failed;
        result.message = std::move(message);
        return result;
    };

    if (path.empty()) return fail("Save store: no file name given");
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec)
        return fail(
            fmt::format("Save store: cannot create the folder {}: {}", folder.string(), ec.message()));

    StoreFile::RemoveStaleTemps(path);
    const std::string backupPath = StoreFile::BackupPath(path);
    bool existed = fs::exists(path, ec);
    StoreFile::Inspection found;
    if (existed) found = StoreFile::Inspect(path);
    if (found.verdict == StoreFile::Verdict::Error)
        return fail(fmt::format("Save store: cannot read {}: {}", path, found.reason));

    // The backup is read at most once per open, and only when something depends on it.
    std::optional<StoreFile::Inspection> backup;
    auto readBackup = [&]() -> StoreFile::Inspection& {
        if (!backup) {
            backup.emplace();
            backup->verdict = StoreFile::Verdict::Error;
            backup->reason = "there is no backup";
            if (fs::exists(backupPath, ec)) backup.emplace(StoreFile::Inspect(backupPath));
        }
        return *backup;
    };

    if (found.verdict == StoreFile::Verdict::Damaged) {
        std::string movedTo, error;
        if (!StoreFile::MoveAside(path, movedTo, error)) {
            result.movedTo = movedTo;
            return fail(fmt::format("Save store: {} is unreadable ({}) and could not be moved aside: {}",
                                    path, found.reason, error));
        }
        result.movedTo = movedTo;
        std::string restoreError;
        if (readBackup().verdict == StoreFile::Verdict::Ours &&
            StoreFile::Restore(backupPath, path, restoreError)) {
            result.status = OpenResult::Status::RestoredFromBackup;
            result.message = fmt::format(
                "The save {} could not be read ({}). It was moved to {} and the backup {} was restored.",
                path, found.reason, movedTo, backupPath);
            found = std::move(*backup);
        } else {
            std::string why = !restoreError.empty()        ? restoreError
                              : fs::exists(backupPath, ec) ? "the backup is unreadable too: " + backup->reason
                                                           : "there is no backup";
            result.status = OpenResult::Status::StartedFresh;
            result.message = fmt::format(
                "The save {} could not be read ({}). It was moved to {}; starting a new save ({}).", path,
                found.reason, movedTo, why);
            found = StoreFile::Inspection{};
        }
        spdlog::error("{}", result.message);
    } else if (found.verdict == StoreFile::Verdict::Empty &&
               readBackup().verdict == StoreFile::Verdict::Ours && !backup->values.empty()) {
        // A store that vanished or was emptied (a failed copy, a cleaning tool) beside a backup with the
        // player's progress: starting a new game would, at the next start, make that backup the new one.
        // An empty file holds nothing to keep; its -wal/-shm go too, or they would be replayed into
        // the restored file.
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + suffix, ec);
        std::string restoreError;
        if (StoreFile::Restore(backupPath, path, restoreError)) {
            result.status = OpenResult::Status::RestoredFromBackup;
            result.message = fmt::format("The save {} was {}; the backup {} ({} keys) was restored.", path,
                                         existed ? "empty" : "missing", backupPath, backup->values.size());
            found = std::move(*backup);
            backup.reset();
            existed = true;
            spdlog::warn("{}", result.message);
        } else {
            spdlog::error(
                "Save store: {} is {} and the backup {} could not be restored: {}; starting a new save", path,
                existed ? "empty" : "missing", backupPath, restoreError);
        }
    }

    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        return fail(fmt::format("Save store: cannot open {}: {}", path,
                                _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc)));
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);

    std::string error;
    if (found.verdict == StoreFile::Verdict::Empty && !StoreFile::CreateSchema(_db, error))
        return fail(fmt::format("Save store: cannot set up {}: {}", path, error));

    // WAL: a commit is one append to the -wal file, cheap enough to do on every set.
    // synchronous=NORMAL: the append reaches the operating system before the commit returns, but is only
    // synced to the disk at checkpoints. A killed or crashed game loses nothing (the kernel still writes the
    // pages); only a power loss or kernel crash can lose the last commits, and never corrupts the file.
    char* modeText = nullptr;
    std::string mode;
    sqlite3_exec(
        _db, "PRAGMA journal_mode = WAL",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        },
        &mode, &modeText);
    sqlite3_free(modeText);
    if (mode != "wal")
        spdlog::warn(
            "Save store: {} cannot use a write-ahead log here (journal mode '{}'); writes will be slower",
            path, mode);
    if (!Exec(_db, "PRAGMA synchronous = NORMAL", error))
        return fail(fmt::format("Save store: cannot configure {}: {}", path, error));

    for (auto [sql, stmt] :
         {std::pair{kUpsertSql, &_upsert}, {kDeleteSql, &_delete}, {kDeleteAllSql, &_deleteAll}}) {
        rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK)
            return fail(fmt::format("Save store: cannot prepare {}: {}", path, sqlite3_errmsg(_db)));
    }

    _cache = std::move(found.values);

    // Refreshed before the session writes anything, so it always holds the state the game last started
    // from. An empty store is not backed up, and a backup holding more keys than the store (progress
    // reset, keys deleted by hand) is kept aside first: the backup may be the only copy left of them.
    if (!_cache.empty()) {
        backup.reset();
        StoreFile::Inspection& old = readBackup();
        bool keep = true;
        if (old.verdict == StoreFile::Verdict::Ours && old.values.size() > _cache.size()) {
            std::string keptAt;
            if (StoreFile::MoveAside(backupPath, keptAt, error, ".older-")) {
                spdlog::warn("Save store: the backup {} held {} keys, the save only {}; it was kept as {}",
                             backupPath, old.values.size(), _cache.size(), keptAt);
            } else {
                spdlog::warn(
                    "Save store: the backup {} holds more keys than the save and could not be kept "
                    "aside ({}); it is left as it is",
                    backupPath, error);
                keep = false;
            }
        }
        if (keep && !StoreFile::Backup(_db, backupPath, error))
            spdlog::warn("Save store: could not refresh the backup {}: {}", backupPath, error);
    }

    if (!existed) spdlog::info("Save store: created {}", path);
    return result;
}

void KvStore::Close() {
    if (_db && (!_unsaved.empty() || _clearAll)) {
        _batchDepth = 0;
        if (!Flush())
            spdlog::error("Save store: closing {} with {} changed keys that could not be written: {}", _path,
                          UnsavedCount(), _lastWriteError);
    }
    FinalizeStatements();
    if (_db) {
        // The last connection to close checkpoints the log into the main file and removes the -wal.
        if (sqlite3_close_v2(_db) != SQLITE_OK) spdlog::warn("Save store: closing {} failed", _path);
        _db = nullptr;
    }
    _cache.clear();
    _unsaved.clear();
    _clearAll = false;
    _batchDepth = 0;
}

void KvStore::FinalizeStatements() {
    for (sqlite3_stmt** stmt : {&_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

bool KvStore::CheckOpen(const char* what) const {
    if (_db) return true;
    if (!_reportedClosed) {
        spdlog::error("Save store is not open: {} ignored (reads give defaults, writes are dropped)", what);
        _reportedClosed = true;
    }
    return false;
}

bool KvStore::HasKey(const std::string& key) const {
    return CheckOpen("HasKey") && _cache.count(key) != 0;
}

ValueKind KvStore::Kind(const std::string& key) const {
    auto value = Get(key);
    return value ? KindOf(*value) : ValueKind::None;
}

std::optional<KvValue> KvStore::Get(const std::string& key) const {
    if (!CheckOpen("Get")) return std::nullopt;
    auto it = _cache.find(key);
    if (it == _cache.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> KvStore::Keys() const {
    std::vector<std::string> keys;
    if (!CheckOpen("Keys")) return keys;
    keys.reserve(_cache.size());
    for (const auto& [key, value] : _cache) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

int32_t KvStore::GetInt(const std::string& key, int32_t defaultValue) const {
    if (!CheckOpen("GetInt")) return defaultValue;
    auto it = _cache.find(key);
    if (it == _cache.end()) return defaultValue;
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return *i;
    if (const float* f = std::get_if<float>(&it->second)) {
        // 2^31 is exact as a float; anything outside [-2^31, 2^31) has no int to truncate to.
        if (std::isnan(*f) || *f < -2147483648.0f || *f >= 2147483648.0f) return defaultValue;
        return static_cast<int32_t>(*f);
    }
    return defaultValue;
}

float KvStore::GetFloat(const std::string& key, float defaultValue) const {
    if (!CheckOpen("GetFloat")) return defaultValue;
    auto it = _cache.find(key);
    if (it == _cache.end()) return defaultValue;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return static_cast<float>(*i);
    return defaultValue;
}

std::string KvStore::GetString(const std::string& key, const std::string& defaultValue) const {
    if (!CheckOpen("GetString")) return defaultValue;
    auto it = _cache.find(key);
    if (it == _cache.end()) return defaultValue;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return Text(it->second);
}

bool KvStore::SetInt(const std::string& key, int32_t value) {
    return Write(key, KvValue{value}, "SetInt");
}
bool KvStore::SetFloat(const std::string& key, float value) {
    return Write(key, KvValue{value}, "SetFloat");
}
bool KvStore::SetString(const std::string& key, const std::string& value) {
    if (!CheckOpen("SetString")) return false;
    auto it = _cache.find(key);
    // Compared before building a KvValue: most string sets of a running game rewrite the same record.
    if (it != _cache.end() && !_unsaved.count(key)) {
        const std::string* current = std::get_if<std::string>(&it->second);
        if (current && *current == value) return true;
    }
    return Write(key, KvValue{value}, "SetString");
}
bool KvStore::Set(const std::string& key, const KvValue& value) {
    return Write(key, value, "Set");
}

bool KvStore::Write(const std::string& key, const KvValue& value, const char* what) {
    if (!CheckOpen(what)) return false;
    auto it = _cache.find(key);
    if (it != _cache.end() && SameValue(it->second, value)) {
        // Nothing new, but a value the disk refused earlier is still owed: this is a chance to retry.
        if (!_unsaved.count(key)) return true;
        return Changed(key);
    }
    if (it != _cache.end())
        it->second = value;
    else
        _cache.emplace(key, value);
    return Changed(key);
}

bool KvStore::Changed(const std::string& key) {
    _unsaved.insert(key);
    return _batchDepth > 0 || Flush();
}

bool KvStore::SetMany(const std::vector<KvEntry>& entries) {
    if (!CheckOpen("SetMany")) return false;
    if (_batchDepth > 0) {
        for (const KvEntry& entry : entries) Write(entry.key, entry.value, "SetMany");
        return true;
    }
    // What the entries replace, so that a refused commit can be undone in memory as well.
    struct Before {
        std::optional<KvValue> value;
        bool unsaved = false;
    };
    std::unordered_map<std::string, Before> before;
    for (const KvEntry& entry : entries) {
        if (before.count(entry.key)) continue;
        auto it = _cache.find(entry.key);
        before[entry.key] = {it == _cache.end() ? std::nullopt : std::optional<KvValue>(it->second),
                             _unsaved.count(entry.key) != 0};
    }
    BeginBatch();
    for (const KvEntry& entry : entries) Write(entry.key, entry.value, "SetMany");
    if (EndBatch()) return true;
    for (auto& [key, old] : before) {
        if (old.value)
            _cache.insert_or_assign(key, std::move(*old.value));
        else
            _cache.erase(key);
        if (!old.unsaved) _unsaved.erase(key);
    }
    return false;
}

bool KvStore::DeleteKey(const std::string& key) {
    if (!CheckOpen("DeleteKey")) return false;
    auto it = _cache.find(key);
    // The file holds what memory holds except for unsaved keys, so an absent, saved key needs no statement.
    if (it == _cache.end() && !_unsaved.count(key)) return true;
    if (it != _cache.end()) _cache.erase(it);
    return Changed(key);
}

bool KvStore::DeleteAll() {
    if (!CheckOpen("DeleteAll")) return false;
    _cache.clear();
    _unsaved.clear();
    _clearAll = true;
    return _batchDepth > 0 || Flush();
}

void KvStore::BeginBatch() {
    ++_batchDepth;
}

bool KvStore::EndBatch() {
    if (_batchDepth <= 0) {
        spdlog::error("Save store: a batch was ended that was never begun");
        return false;
    }
    --_batchDepth;
    return _batchDepth > 0 || Flush();
}

bool KvStore::Flush() {
    if (!_db) return _unsaved.empty() && !_clearAll;
    if (_batchDepth > 0) return false;
    if (_unsaved.empty() && !_clearAll) return true;

    std::string error;
    int rc = SQLITE_OK;
    // The reason is taken before the rollback, which would replace SQLite's message with its own.
    auto failed = [&](int code) {
        std::string reason = StoreFile::DescribeError(_db, code, _path);
        Exec(_db, "ROLLBACK", error);
        ReportFailedCommit(reason);
        return false;
    };
    if (!Exec(_db, "BEGIN IMMEDIATE", error)) return failed(sqlite3_extended_errcode(_db));
    if (_clearAll) {
        rc = sqlite3_step(_deleteAll);
        sqlite3_reset(_deleteAll);
        if (rc != SQLITE_DONE) return failed(rc);
    }
    for (const std::string& key : _unsaved) {
        auto it = _cache.find(key);
        if (it != _cache.end()) {
            rc = BindAndStep(_upsert, key, it->second);
        } else {
            sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            rc = sqlite3_step(_delete);
            sqlite3_reset(_delete);
            sqlite3_clear_bindings(_delete);
        }
        if (rc != SQLITE_DONE) return failed(rc);
    }
    if (!Exec(_db, "COMMIT", error)) return failed(sqlite3_extended_errcode(_db));

    if (_failing)
        spdlog::info("Save store: writes reach {} again; the {} keys that were waiting are saved", _path,
                     UnsavedCount());
    _unsaved.clear();
    _clearAll = false;
    _failing = false;
    return true;
}

void KvStore::ReportFailedCommit(const std::string& reason) {
    ++_failedCommits;
    // One line when writes start failing or fail for a new reason, not one per attempt.
    if (!_failing || reason != _lastWriteError)
        spdlog::error(
            "Save store: writing {} changed keys to {} failed: {}. They are kept in memory and written again "
            "with the next change",
            UnsavedCount(), _path, reason);
    _failing = true;
    _lastWriteError = reason;
}

bool KvStore::ForceSave() {
    if (!CheckOpen("ForceSave")) return false;
    const bool flushed = _batchDepth > 0 || Flush();
    // TRUNCATE also empties the -wal file, so the main file alone holds everything afterwards.
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        spdlog::warn("Save store: checkpoint of {} did not finish: {}", _path, sqlite3_errmsg(_db));
        return false;
    }
    return flushed;
}

std::string KvStore::Text(const KvValue& value) {
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    char buf[64];
    std::to_chars_result r = std::holds_alternative<int32_t>(value)
                                 ? std::to_chars(buf, buf + sizeof buf, std::get<int32_t>(value))
                                 : std::to_chars(buf, buf + sizeof buf, std::get<float>(value));
    return std::string(buf, r.ptr);
}

const char* KvStore::KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::String:
            return "string";
        case ValueKind::None:
            break;
    }
    return "none";
}

ValueKind KvStore::KindOf(const KvValue& value) {
    switch (value.index()) {
        case 0:
            return ValueKind::Int;
        case 1:
            return ValueKind::Float;
        default:
            return ValueKind::String;
    }
}

}  // namespace engine
