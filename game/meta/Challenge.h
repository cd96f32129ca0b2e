#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/framework/VnBehaviour.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

namespace Vornik {

class MenuChallenges;

// One challenge of the challenges panel: a level played on a map of its own, locked until the map's
// unlock rule stores its level ("Level" + challengerKey) as 1, then replayed one level harder after
// every win. A tap leaves loop mode, closes the HUD's door and a second later plays the challenge's
// map in place of the ordinary one.
class Challenge : public VnBehaviour {
public:
    static constexpr const char* LEVEL_PREFIX = "Level";
    static constexpr const char* LEVEL_CAPTION = "Level ";
    // Game seconds between the tap and the challenge's map: the door closes meanwhile.
    static constexpr float kStartDelay = 1.0f;
    static constexpr engine::Rgba kLockedImageColor{1, 1, 1, 0.5f};
    static constexpr engine::Rgba kUnlockedImageColor{1, 1, 1, 1};

    // Its level is saved under "Level" + challengerKey; the map template carries the same key.
    std::string challengerKey;
    engine::Ref<engine::Button> bChallenge;
    engine::TemplateRef challengeMap;
    // The picture, dimmed while locked.
    engine::Ref<engine::UiImage> img;
    engine::Ref<engine::Text> tLevel;
    engine::Ref<engine::GameObject> locker;

    // The saved challenge level; 0 while locked.
    int ChallengeLevel() const;
    bool Unlocked() const { return ChallengeLevel() > 0; }
    // Shows the lock or the level. The button takes taps only when unlocked and while the panel's
    // challenges are enabled.
    void UpdateButton();
    // A locked challenge stays disabled whatever `enable` says.
    void EnableChallenge(bool enable);
    // Plays the challenge's map now (the tap's delayed second half).
    void StartChallenge();

    void Wake() override;
    void Start() override;
    void OnTextsChanged() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    MenuChallenges* Menu() const;
    void OnTap();
};

}  // namespace Vornik
