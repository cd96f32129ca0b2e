#pragma once
#include "engine/core/Event.h"
#include "game/framework/ADataManager.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

namespace Vornik {

// The game's store and the save signal. Keys of its own: "LEVEL", "MAPLEVEL", "PSEUDO",
// "NUMCHARACTER" (+ n), skins, ally levels and "TIME_LAST_CONNECTION". State kept in memory by other
// components (coins, energy, the merge board, daily deals and missions) is written on `onSave`, which
// is raised only when the application goes to the background and when it quits.
class DataManager : public ADataManager {
public:
    static constexpr const char* PSEUDO = "PSEUDO";
    static constexpr const char* LEVEL = "LEVEL";
    static constexpr const char* MAPLEVEL = "MAPLEVEL";
    static constexpr const char* NUMCHARACTER = "NUMCHARACTER";
    static constexpr const char* LAST_CONNECTION = "TIME_LAST_CONNECTION";
    static constexpr int DEFAULT_LEVEL = 1;

    DataManager() : ADataManager("", 1) {}

    engine::Event<>& onSave() { return _onSave; }

    int GetLevel() const { return GetIntInRange(LEVEL, DEFAULT_LEVEL, DEFAULT_LEVEL, INT32_MAX); }
    int NextLevel();
    int PrevLevel();
    int GetMapLevel() const { return GetIntInRange(MAPLEVEL, 1, 1, INT32_MAX); }
    int NextMapLevel(int value);
    int PrevMapLevel(int value);

    std::string GetPseudo() const { return GetString(PSEUDO, "Player"); }
    void SetPseudo(const std::string& pseudo) { SetString(PSEUDO, pseudo); }
    int GetNumCharacter() const { return GetInt(NUMCHARACTER, -1); }
    void SetNumCharacter(int num) { SetInt(NUMCHARACTER, num); }
    void UnlockNumCharacter(int num) { SetInt(NUMCHARACTER + std::to_string(num), 1); }
    bool IsUnlockNumCharacter(int num);

    bool IsSkinUnlocked(const std::string& skinName) const { return GetBool(skinName + "_Unlocked"); }
    void UnlockSkin(const std::string& skinName) { SetBool(skinName + "_Unlocked", true); }
    void SetEquippedSkin(const std::string& skinName) { SetString("SkinSave", skinName); }
    std::string GetSkinNameSaved() const { return GetString("SkinSave", ""); }
    // The equipped skin's template object (built once by the resources manager), or null when no skin
    // is equipped or none has the saved name.
    engine::GameObject* GetTemplateSkinSaved() const;

    void SetAllyLevel(const std::string& allyName, int newLevel) {
        SetInt(GetCleanName(allyName) + "Level", newLevel);
    }
    int GetAllyLevel(const std::string& allyName) const {
        return GetIntInRange(GetCleanName(allyName) + "Level", 0, 0, INT32_MAX);
    }

    // UTC milliseconds of the last save; "now" on a first launch, and "now" (with one logged error) when
    // the stored text is damaged, so components computing offline time never see garbage.
    int64_t GetLastConnection() const;
    void SetLastConnection();

    // Stores the time and raises onSave, in one commit. Run when the application goes to the
    // background or quits, and by a payment that settles time away (it must be dated with it).
    void Save();

    void Wake() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void Update() override;

private:
    // Real seconds between retries of refused writes while nothing else commits.
    static constexpr double kRetrySeconds = 5;

    static std::string GetCleanName(const std::string& name);
    int MapCount() const;

    engine::Event<> _onSave;
    double _lastRetry = 0;
};

}  // namespace Vornik
