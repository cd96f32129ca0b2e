/*
 * Passes typed reads and writes to the key-value store of the world's Prefs service, after GetKey
 * has turned the game's key into the stored one. No value is cached here, so each read asks the
 * store again. The only state that changes after construction is the set of keys already warned
 * about. Batches, forced saves and retries act on the store itself, not on one manager's keys.
 */
#include "game/framework/ADataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/core/World.h"
#include "engine/store/KvStore.h"
#include "engine/store/Prefs.h"

#include <algorithm>

namespace Vornik {

engine::KvStore& ADataManager::Store() const {
    return world().Service<engine::Prefs>().store();
}

bool ADataManager::HasKey(const std::string& key) const {
    return Store().HasKey(GetKey(key));
}
void ADataManager::DeleteKey(const std::string& key) {
    Store().DeleteKey(GetKey(key));
}
void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion) Store().DeleteAll();
}
void ADataManager::ForceSave() {
    Store().ForceSave();
}

// The store pointer is kept so that the destructor ends the batch on the same store that began it;
// that store has to outlive the transaction.
ADataManager::Transaction::Transaction(const ADataManager* data) : _store(data ? &data->Store() : nullptr) {
    if (_store) _store->BeginBatch();
}
ADataManager::Transaction::~Transaction() {
    if (_store) _store->EndBatch();
}
bool ADataManager::WritesFailing() const {
    return Store().WritesFailing();
}
bool ADataManager::RetryWrites() {
    return Store().Flush();
}

int ADataManager::GetInt(const std::string& key, int defaultValue) const {
    return Store().GetInt(GetKey(key), defaultValue);
}
void ADataManager::SetInt(const std::string& key, int value) {
    Store().SetInt(GetKey(key), value);
}
int ADataManager::GetIntInRange(const std::string& key, int defaultValue, int lo, int hi) const {
    const std::string storeKey = GetKey(key);
    const engine::KvStore& store = Store();
    const auto value = store.Get(storeKey);
    if (!value) return defaultValue;
    int read = defaultValue;
    std::string why;
    // A float counts as an integer only when it converts without loss: 3.0f reads as 3, while 3.5f
    // leaves the default in place and sets the reason for the warning.
    if (const auto* i = std::get_if<int32_t>(&*value)) {
        read = *i;
    } else if (const auto* f = std::get_if<float>(&*value); f && engine::FitsExactly<int32_t>(*f)) {
        read = static_cast<int>(*f);
    } else {
        why = "is not a whole number";
    }
    // Only a value that was really read is held to the range: 12 with limits 1..10 becomes 10. The
    // default is returned as the caller gave it, even outside the limits.
    if (why.empty() && (read < lo || read > hi)) {
        why = "is outside " + std::to_string(lo) + ".." + std::to_string(hi);
        read = std::clamp(read, lo, hi);
    }
    // The reason is tested before the insert, so a key with a good value is not marked as warned.
    // The insert succeeds once per key, which silences repeated reads through this manager.
    if (!why.empty() && _warnedKeys.insert(storeKey).second)
        engine::Log::Warn("stored '{}' = {} {}; the game plays it as {}", storeKey,
                          engine::KvStore::Text(*value), why, read);
    return read;
}

int ADataManager::AddToInt(const std::string& key, int amount, int defaultValue) {
    const int value = engine::SaturatingAdd(GetInt(key, defaultValue), amount);
    SetInt(key, value);
    return value;
}
bool ADataManager::GetBool(const std::string& key, bool defaultValue) const {
    // Exactly 1 reads as true; another stored number, such as 2, is false.
    return Store().GetInt(GetKey(key), defaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(const std::string& key, bool value) {
    Store().SetInt(GetKey(key), value ? 1 : 0);
}
float ADataManager::GetFloat(const std::string& key, float defaultValue) const {
    return Store().GetFloat(GetKey(key), defaultValue);
}
void ADataManager::SetFloat(const std::string& key, float value) {
    Store().SetFloat(GetKey(key), value);
}
std::string ADataManager::GetString(const std::string& key, const std::string& value) const {
    return Store().GetString(GetKey(key), value);
}
void ADataManager::SetString(const std::string& key, const std::string& value) {
    Store().SetString(GetKey(key), value);
}

void ADataManager::KeepDamaged(const std::string& key, const std::string& error) const {
    const std::string aside = GetKey(key + DAMAGED_SUFFIX);
    engine::Log::Error("stored record '{}' is damaged ({}); kept aside as '{}', using defaults", GetKey(key),
                       error, aside);
    // The damaged text also stays under its own key until something overwrites it. A later damaged
    // read of the same key replaces the copy, so one copy is held per key. This makes a const read
    // such as GetObject write to the store.
    Store().SetString(aside, Store().GetString(GetKey(key)));
}

}  // namespace Vornik
