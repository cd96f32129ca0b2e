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

    bool existed = fs::exists(path, ec);
    StoreFile::Inspection found;
    if (existed) found = StoreFile::Inspect(path);
    if (found.verdict == StoreFile::Verdict::Error)
        return fail(fmt::format("Save store: cannot read {}: {}", path, found.reason));

    if (found.verdict == StoreFile::Verdict::Damaged) {
        std::string movedTo, error;
        if (!StoreFile::MoveAside(path, movedTo, error)) {
            result.movedTo = movedTo;
            return fail(fmt::format("Save store: {} is unreadable ({}) and could not be moved aside: {}",
                                    path, found.reason, error));
        }
        result.movedTo = movedTo;
        std::string backupPath = StoreFile::BackupPath(path);
        StoreFile::Inspection backup;
        backup.verdict = StoreFile::Verdict::Error;
        if (fs::exists(backupPath, ec)) backup = StoreFile::Inspect(backupPath);
        std::string restoreError;
        if (backup.verdict == StoreFile::Verdict::Ours &&
            StoreFile::Restore(backupPath, path, restoreError)) {
            result.status = OpenResult::Status::RestoredFromBackup;
            result.message = fmt::format(
                "The save {} could not be read ({}). It was moved to {} and the backup {} was restored.",
                path, found.reason, movedTo, backupPath);
            found = std::move(backup);
        } else {
            std::string why = !restoreError.empty()        ? restoreError
                              : fs::exists(backupPath, ec) ? "the backup is unreadable too: " + backup.reason
                                                           : "there is no backup";
            result.status = OpenResult::Status::StartedFresh;
            result.message = fmt::format(
                "The save {} could not be read ({}). It was moved to {}; starting a new save ({}).", path,
                found.reason, movedTo, why);
            found = StoreFile::Inspection{};
        }
        spdlog::error("{}", result.message);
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
    // from. An empty store is not backed up: it would replace a backup that may be the only copy left.
    if (!_cache.empty()) {
        std::string backupPath = StoreFile::BackupPath(path);
        if (!StoreFile::Backup(_db, backupPath, error))
            spdlog::warn("Save store: could not refresh the backup {}: {}", backupPath, error);
    }

    if (!existed) spdlog::info("Save store: created {}", path);
    return result;
}

void KvStore::Close() {
    FinalizeStatements();
    if (_db) {
        // The last connection to close checkpoints the log into the main file and removes the -wal.
        if (sqlite3_close_v2(_db) != SQLITE_OK) spdlog::warn("Save store: closing {} failed", _path);
        _db = nullptr;
    }
    _cache.clear();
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
    if (it != _cache.end()) {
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
    if (it != _cache.end() && SameValue(it->second, value)) return true;
    int rc = BindAndStep(_upsert, key, value);
    bool ok = rc == SQLITE_DONE;
    if (!ok) spdlog::error("Save store: writing \"{}\" to {} failed: {}", key, _path, sqlite3_errmsg(_db));
    if (it != _cache.end())
        it->second = value;
    else
        _cache.emplace(key, value);
    return ok;
}

bool KvStore::SetMany(const std::vector<KvEntry>& entries) {
    if (!CheckOpen("SetMany")) return false;
    std::string error;
    if (!Exec(_db, "BEGIN IMMEDIATE", error)) {
        spdlog::error("Save store: cannot start writing {} keys to {}: {}", entries.size(), _path, error);
        return false;
    }
    for (const KvEntry& entry : entries) {
        if (BindAndStep(_upsert, entry.key, entry.value) != SQLITE_DONE) {
            spdlog::error("Save store: writing \"{}\" to {} failed: {}; nothing was written", entry.key,
                          _path, sqlite3_errmsg(_db));
            Exec(_db, "ROLLBACK", error);
            return false;
        }
    }
    if (!Exec(_db, "COMMIT", error)) {
        spdlog::error("Save store: committing {} keys to {} failed: {}", entries.size(), _path, error);
        Exec(_db, "ROLLBACK", error);
        return false;
    }
    for (const KvEntry& entry : entries) _cache.insert_or_assign(entry.key, entry.value);
    return true;
}

bool KvStore::DeleteKey(const std::string& key) {
    if (!CheckOpen("DeleteKey")) return false;
    auto it = _cache.find(key);
    // The memory holds exactly what the file holds, so an absent key needs no statement.
    if (it == _cache.end()) return true;
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(_delete);
    sqlite3_reset(_delete);
    sqlite3_clear_bindings(_delete);
    if (rc != SQLITE_DONE)
        spdlog::error("Save store: deleting \"{}\" from {} failed: {}", key, _path, sqlite3_errmsg(_db));
    _cache.erase(it);
    return rc == SQLITE_DONE;
}

bool KvStore::DeleteAll() {
    if (!CheckOpen("DeleteAll")) return false;
    int rc = sqlite3_step(_deleteAll);
    sqlite3_reset(_deleteAll);
    if (rc != SQLITE_DONE) spdlog::error("Save store: erasing {} failed: {}", _path, sqlite3_errmsg(_db));
    _cache.clear();
    return rc == SQLITE_DONE;
}

bool KvStore::ForceSave() {
    if (!CheckOpen("ForceSave")) return false;
    // TRUNCATE also empties the -wal file, so the main file alone holds everything afterwards.
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        spdlog::warn("Save store: checkpoint of {} did not finish: {}", _path, sqlite3_errmsg(_db));
        return false;
    }
    return true;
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
