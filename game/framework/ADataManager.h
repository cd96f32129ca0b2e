#pragma once
#include "engine/core/RecordJson.h"
#include "game/framework/VnBehaviour.h"

#include <set>
#include <string>
#include <vector>

namespace engine {
class KvStore;
}

namespace Vornik {

// Typed access to the player's key-value store. Every game key is stored as prefix + key + version
// (with this game's "" and 1: "LEVEL" lives under LEVEL1); booleans are 1/0; records and arrays are
// compact JSON text.
class ADataManager : public VnBehaviour {
public:
    explicit ADataManager(std::string p = "", int v = 1) : _version(v), _prefix(std::move(p)) {}

    std::string GetKey(const std::string& key) const { return _prefix + key + std::to_string(_version); }
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // Erases the whole store, every prefix and suffix included, but only when forced.
    void DeleteAll(bool forceDeletion = false);
    void ForceSave();

    // Every set and delete made through any data manager while it lives reaches the store in one
    // commit, when the outermost one ends: a payment and what it pays for are written together or not
    // at all. Nests; with no data manager it does nothing.
    class Transaction {
    public:
        explicit Transaction(const ADataManager* data);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        engine::KvStore* _store = nullptr;
    };
    // Whether the store's last commit was refused (a full or read-only disk); what it refused waits in
    // memory and goes with the next commit.
    bool WritesFailing() const;
    // Commits what is waiting now.
    bool RetryWrites();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    // A stored whole number the game plays or counts with, read through its range: a value outside
    // [lo, hi] (edited by hand, or written by a build with other limits) is brought to the nearest
    // bound, and a key that holds text or a fraction instead reads as `defaultValue`; either way one
    // warning per key and run says so. Nothing is written back: the save keeps what it holds.
    int GetIntInRange(const std::string& key, int defaultValue, int lo, int hi) const;
    // Adds `amount` to a stored counter, stopping at the int range's ends instead of wrapping past
    // them; returns the value stored.
    int AddToInt(const std::string& key, int amount, int defaultValue = 0);
    bool GetBool(const std::string& key, bool defaultValue = false) const;
    void SetBool(const std::string& key, bool value);
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& value = "") const;
    void SetString(const std::string& key, const std::string& value);

    // Records with a Fields method. Text that is not a valid record is kept aside (KeepDamaged) and
    // gives a default record (never a crash on a damaged save); `ok` tells the caller which happened.
    template <typename T>
    T GetObject(const std::string& key, const std::string& value = "{}", bool* ok = nullptr) const {
        T out{};
        std::string err;
        const bool good = engine::RecordJson::FromJson(GetString(key, value), out, &err);
        if (!good) {
            KeepDamaged(key, err);
            out = T{};
        }
        if (ok) *ok = good;
        return out;
    }
    template <typename T>
    void SetObject(const std::string& key, T& value) {
        SetString(key, engine::RecordJson::ToJson(value));
    }
    template <typename T>
    std::vector<T> GetArray(const std::string& key, const std::string& value = "[]",
                            bool* ok = nullptr) const {
        std::vector<T> out;
        std::string err;
        const bool good = engine::RecordJson::ArrayFromJson(GetString(key, value), out, &err);
        if (!good) {
            KeepDamaged(key, err);
            out.clear();
        }
        if (ok) *ok = good;
        return out;
    }
    template <typename T>
    void SetArray(const std::string& key, std::vector<T>& value) {
        SetString(key, engine::RecordJson::ArrayToJson(value));
    }

    // A stored record that cannot be read is about to be replaced by defaults: its text is first
    // copied to key + DAMAGED_SUFFIX (LEVEL -> LEVEL_DAMAGED, stored as LEVEL_DAMAGED1), so the
    // player's data is never lost to the next save, and one error names both keys.
    static constexpr const char* DAMAGED_SUFFIX = "_DAMAGED";
    void KeepDamaged(const std::string& key, const std::string& error) const;

protected:
    engine::KvStore& Store() const;

private:
    int _version = 1;
    std::string _prefix;
    mutable std::set<std::string> _warnedKeys;
};

}  // namespace Vornik
