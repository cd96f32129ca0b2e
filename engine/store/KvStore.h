#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The numbers are also the kind codes written in the store's table, so they must never change.
enum class ValueKind { None = 0, Int = 1, Float = 2, String = 3 };

// int is the game's 32-bit int; float is a 32-bit float.
using KvValue = std::variant<int32_t, float, std::string>;

struct KvEntry {
    std::string key;
    KvValue value;
};

// What Open did, so the program can tell the player when a save had to be put aside.
struct OpenResult {
    enum class Status {
        Opened,              // the file was ours and readable, or there was none and a new one was made
        RestoredFromBackup,  // the file was damaged or foreign; it was moved aside and the backup restored
        StartedFresh,  // the file was damaged or foreign; it was moved aside and no usable backup existed
        Failed,        // the store could not be opened at all (folder not writable, file locked...)
    };
    Status status = Status::Failed;
    std::string movedTo;  // where a damaged or foreign file was moved; empty when nothing was moved
    std::string message;  // one line for a person; empty after a plain open of an existing store

    bool Ok() const { return status != Status::Failed; }
};

// The player's save: int, float and string values by string key, in one SQLite file.
//
// Every set and delete is committed before the setter returns, so a crash of the process loses nothing
// that a setter returned from. A Batch holds the commits back and writes everything changed while it
// lived in one transaction, so keys that belong together (a price paid and what it bought) reach the
// file together or not at all. All values are also held in memory: gets never touch SQLite.
//
// A commit the disk refuses (full, read-only) is rolled back and its keys stay marked unsaved: memory
// keeps the new values, and every later commit (the next set, Flush, ForceSave, Close) writes them
// again with its own, so once the disk takes writes again nothing is missing. WritesFailing() says
// whether the last attempt failed, so the game can tell the player.
//
// Reading a key stored with another kind converts instead of failing:
//   GetInt of a float key   -> the float truncated toward zero (the default when NaN or outside int range)
//   GetFloat of an int key  -> the int as a float (large ints round to the nearest float)
//   GetString of a number   -> its text ("42", "0.1": the shortest text that reads back as the same float)
//   GetInt/GetFloat of a string key -> the default, even when the text looks like a number
//
// A store that is not open answers defaults, holds no keys and ignores writes; it logs one error the first
// time it is used that way rather than one per call.
//
// Main thread only.
class KvStore {
public:
    // Holds back the commit of every set and delete made while it lives; the outermost batch commits
    // them all in one transaction when it ends. Batches nest: an inner one commits nothing of its own.
    // Reads see the new values at once.
    class Batch {
    public:
        explicit Batch(KvStore& store) : _store(&store) { store.BeginBatch(); }
        ~Batch() { Commit(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch now. False when this was the outermost batch and its commit failed.
        bool Commit() {
            KvStore* s = _store;
            _store = nullptr;
            return !s || s->EndBatch();
        }

    private:
        KvStore* _store;
    };

    KvStore() = default;
    ~KvStore();
    KvStore(const KvStore&) = delete;
    KvStore& operator=(const KvStore&) = delete;

    // Opens (creating folders and file as needed) the store at `path`. A file that is not a readable store
    // of ours is never overwritten: it goes to "<path>.damaged-<UTC yyyymmddThhmmssZ>" with its -wal and
    // -shm files, and the store starts from "<path>.bak" when that is good, else empty. A store that is
    // missing or empty while the backup holds keys starts from the backup too. After every successful
    // open of a store that holds keys, "<path>.bak" is refreshed before anything is written; a backup
    // holding more keys than the store is first kept aside as "<path>.bak.older-<stamp>".
    OpenResult Open(const std::string& path);
    // Writes what is unsaved, checkpoints and closes; the store then behaves as not open. Safe to call
    // when already closed.
    void Close();
    bool IsOpen() const { return _db != nullptr; }
    const std::string& Path() const { return _path; }

    bool HasKey(const std::string& key) const;
    ValueKind Kind(const std::string& key) const;
    std::optional<KvValue> Get(const std::string& key) const;
    // Every key, sorted by byte value.
    std::vector<std::string> Keys() const;

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    // Setters and deletes return whether the change reached the file (inside a batch: true, the batch's
    // commit tells). The in-memory value is updated even when the disk refuses the write, and the key is
    // written again with the next commit. Setting a key to the value it already holds (same kind, same
    // bits) writes nothing, unless that value is still owed to the file.
    bool SetInt(const std::string& key, int32_t value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool Set(const std::string& key, const KvValue& value);
    // All entries in one transaction: either every one is stored or, on failure, none is (memory
    // included). Inside a batch the entries simply join it.
    bool SetMany(const std::vector<KvEntry>& entries);
    // True when the key is gone afterwards (also when it never existed).
    bool DeleteKey(const std::string& key);
    // Erases every key.
    bool DeleteAll();

    void BeginBatch();
    // False when this ended the outermost batch and its commit failed (or no batch was open).
    bool EndBatch();
    bool InBatch() const { return _batchDepth > 0; }

    // Commits every unsaved key now (outside a batch; inside one, the batch commits them). True when
    // nothing is left unsaved.
    bool Flush();
    // Keys whose value in memory has not reached the file: changed in an open batch, or refused.
    size_t UnsavedCount() const { return _unsaved.size() + (_clearAll ? 1 : 0); }
    // Whether the last commit failed; its keys wait in memory for the next one.
    bool WritesFailing() const { return _failing; }
    // Commits the disk refused since the store was opened, and the reason of the last, for a person.
    int FailedCommits() const { return _failedCommits; }
    const std::string& LastWriteError() const { return _lastWriteError; }

    // Commits what is unsaved, then copies the write-ahead log into the main file and syncs both to the
    // disk. Writes are already committed when their setter returns; this is for surviving a power loss,
    // not a crash of the game.
    bool ForceSave();

    // The value as the store prints it: numbers as their shortest text, strings as they are.
    static std::string Text(const KvValue& value);
    static const char* KindName(ValueKind kind);
    static ValueKind KindOf(const KvValue& value);

private:
    bool Write(const std::string& key, const KvValue& value, const char* what);
    // Marks the key owed to the file and commits it at once unless a batch is open.
    bool Changed(const std::string& key);
    bool CheckOpen(const char* what) const;
    void FinalizeStatements();
    void ReportFailedCommit(const std::string& reason);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::string _path;
    std::unordered_map<std::string, KvValue> _cache;
    // Keys whose state in memory (a value, or absence) is not yet in the file.
    std::unordered_set<std::string> _unsaved;
    // DeleteAll not yet committed: the file's table must be emptied before the unsaved keys go in.
    bool _clearAll = false;
    int _batchDepth = 0;
    bool _failing = false;
    int _failedCommits = 0;
    std::string _lastWriteError;
    mutable bool _reportedClosed = false;
};

}  // namespace engine
