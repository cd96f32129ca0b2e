#include "game/framework/ADataManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"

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
bool ADataManager::GetBool(const std::string& key, bool defaultValue) const {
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
    Store().SetString(aside, Store().GetString(GetKey(key)));
}

}  // namespace Vornik
