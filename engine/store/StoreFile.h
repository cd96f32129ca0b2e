#pragma once
#include "engine/store/KvStore.h"

#include <string>
#include <unordered_map>

struct sqlite3;

namespace engine {

// The save file's on-disk format and the file-level operations around it: deciding whether a file is a
// readable store of ours, moving a bad one aside, and copying a store for the backup. Private to the store.
class StoreFile {
public:
    enum class Verdict {
        Ours,     // a readable store of ours; `values` holds its content
        Empty,    // a SQLite file with nothing in it yet (or no file): ours to set up
        Damaged,  // not SQLite, corrupt, or someone else's database: must be moved aside, never written
        Error,    // could not be read for a reason that says nothing about the file (locked, no permission)
    };
    struct Inspection {
        Verdict verdict = Verdict::Empty;
        std::string reason;  // why the file is Damaged or could not be read
        std::unordered_map<std::string, KvValue> values;
    };

    // Reads the whole file through a read-only connection, so a bad file is left exactly as it was.
    static Inspection Inspect(const std::string& path);
    // Creates the table and stamps the file as ours, in one transaction.
    static bool CreateSchema(sqlite3* db, std::string& error);
    // Renames `path` and its -wal/-shm files to "<path><tag><UTC stamp>" (plus "-wal"/"-shm").
    static bool MoveAside(const std::string& path, std::string& movedTo, std::string& error,
                          const char* tag = ".damaged-");
    // Writes a standalone copy of `db` (no -wal needed to read it) to `destPath`, through a temporary file
    // so that an interrupted copy never replaces a good one.
    static bool Backup(sqlite3* db, const std::string& destPath, std::string& error);
    // Copies a backup file into place as the store, again through a temporary file.
    static bool Restore(const std::string& backupPath, const std::string& destPath, std::string& error);

    // The temporary file a copy to `destPath` goes through, unique to this process.
    static std::string TempPath(const std::string& destPath);
    // Removes the temporary copies beside the store left by processes that no longer run.
    static void RemoveStaleTemps(const std::string& storePath);
    // Why SQLite failed, for a person: a full disk, a read-only file or folder, another program holding
    // it, or SQLite's own words.
    static std::string DescribeError(sqlite3* db, int rc, const std::string& path);

    static std::string BackupPath(const std::string& storePath) { return storePath + ".bak"; }
};

}  // namespace engine
