#pragma once
#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/flow/AMenu.h"

#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace Vornik {

class AlliesList;
class BBoost;
class ButtonDailyMissions;
class Game;
class MenuChallenges;
class MenuPortals;
class Mission;
class NoGemPopup;
class SummonReveal;
class Tab;
class UI_LevelProgressBar;
class UpStats;
class WeaponsList;

// The HUD: on screen during play and between runs, never hidden by the state machine. It shows the
// wallet, the level and the profile level, hosts the tab bar and its panels, the level mission, the
// loop-mode controls and the door that closes over the fight while a won level pays out, and holds
// the anchors that rewards fly to. Its texts change only through the Update operations: it never
// polls.
class MenuGame : public AMenu {
public:
    static constexpr const char* PROFIL = "Profil";
    static constexpr const char* MISSION = "Mission";
    static constexpr const char* DOOR_CLOSE = "Close";
    // The child holding the counters and the level caption across the top of the screen.
    static constexpr const char* kTopBar = "TopBar";
    // The level caption's colour while loop mode holds the map level back.
    static constexpr engine::Rgba kLoopLevelColor{0.5f, 0.5f, 0.5f, 1};
    // How far the next-level button moves the map level forward.
    static constexpr int kNextLevelJump = 5;
    // The punch of the profile badge at a profile level-up.
    static constexpr float kProfilPunch = 1.05f;
    static constexpr float kProfilPunchSeconds = 0.2f;
    static constexpr int kProfilPunchVibrato = 5;
    static constexpr float kProfilPunchElasticity = 0.5f;

    engine::Ref<engine::Button> bSetting;
    engine::Ref<engine::Text> tCoins;
    engine::Ref<engine::Text> tGems;
    // Written by the map ("Level 12"); grey in loop mode.
    engine::Ref<engine::Text> tLevel;
    engine::Ref<engine::Text> tProfilLevel;
    engine::Ref<UI_LevelProgressBar> levelProgressBar;
    // Layers of flying rewards: while they wait, and once they leave for their counter.
    engine::Ref<engine::GameObject> rewardsLayer;
    engine::Ref<engine::GameObject> rewardsLayerGone;
    // Leaves loop mode; shown only in loop mode.
    engine::Ref<engine::Button> bNextLevel;
    engine::Ref<engine::GameObject> loopFeedback;
    // By position: 0 stats, 1 weapons, 2 shop, 3 allies, 4 summons, 5 merge, 6 challenges. Other
    // parts of the game address tabs by these indices.
    std::vector<engine::Ref<Tab>> tabs;
    // The stat upgrade rows; other parts address some by position (0 damage, 1 life...).
    std::vector<engine::Ref<UpStats>> upStats;
    engine::Ref<engine::GameObject> coinsPos;
    engine::Ref<engine::GameObject> gemsPos;
    engine::Ref<engine::GameObject> missionPos;
    engine::Ref<ButtonDailyMissions> dailyMission;
    engine::Ref<WeaponsList> weaponList;
    engine::Ref<AlliesList> alliesList;
    engine::Ref<MenuPortals> menuPortals;
    engine::Ref<MenuChallenges> menuChallenges;
    // Parent of the rewards of summons and shop purchases.
    engine::Ref<engine::GameObject> rewardPos;
    // Bool parameter "Close": true while the win menu shows.
    engine::Ref<engine::Animator> menuDoor;
    // Raised after each refresh of the gems shown.
    engine::Event<> OnUpdateGems;
    // The mission shown once the list of missions is exhausted.
    engine::TemplateRef missionLoop;
    // Tutorial pointers: [0] to the first weapon won, [1] to the first ally won.
    std::vector<engine::Ref<engine::GameObject>> fingers;
    engine::Ref<BBoost> bBoost;
    engine::Ref<engine::GameObject> popupShop;
    // Optional: the coin that flies from a kill to the coin counter.
    engine::TemplateRef killCoin;
    // Sends `count` coins from a point of the screen (pixels) into the coin counter. Only a picture:
    // whatever they stand for is paid already.
    void FlyCoinsFrom(engine::Vec2 screen, int count);
    // Optional: the full-screen reveal of a summon's prizes.
    engine::Ref<SummonReveal> summonReveal;
    engine::Ref<NoGemPopup> noGemPopup;
    // The scrolling upgrade panel.
    engine::Ref<engine::ScrollRect> scrollRect;

    // The level mission now shown; null when none could be built.
    Mission* currentMission() const;

    void UpdateCoins();
    void UpdateGems();
    void UpdateProfil();
    void OnTextsChanged() override;
    // A level mission paid out: the profile badge punches and the profile level goes up by one.
    void LevelUpProfil();
    void UpdateUpStats();
    // Builds the mission "Mission" of the list, or the loop mission past its end, under missionPos.
    void NewMission();
    // Shows or hides the loop-mode controls and greys the level caption while loop mode is on.
    void EnableLoop(bool enable);
    bool loopShown() const { return _loopShown; }
    // Closes every unlocked tab, then opens `tab`. Locked tabs are left as they are.
    void ActivateTab(Tab* tab);
    // The open unlocked tab's index in `tabs`, −1 when none is open.
    int OpenTabIndex() const;
    void OpenPopUpShop();
    // The back key: closes the settings panel, else the pop-up on screen, else a dialog of the merge
    // board, else goes back to the tab that opens by default. False on the bare HUD, where it does
    // nothing.
    bool GoBack();
    // The hold-to-buy upgrade button stops the panel scrolling while it is held.
    void EnableScroll(bool enable);
    // Sets the door animator's "Close" parameter, when there is a door.
    void CloseDoor(bool close);
    // Shows or hides bNextLevel's object.
    void ShowNextLevel(bool show);
    // The HUD's tutorial pointer `index` of the game's HUD, hidden; nothing when there is none.
    static void HideFinger(Game* game, int index);
    static void ShowFinger(Game* game, int index);

    void Wake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void NextLevel();

    engine::Ref<Mission> _currentMission;
    engine::Rgba _baseLevelColor{1, 1, 1, 1};
    bool _loopShown = false;
};

}  // namespace Vornik
