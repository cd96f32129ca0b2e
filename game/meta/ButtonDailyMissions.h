#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "game/framework/VnBehaviour.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class RectTransform;
class UiImage;
}  // namespace engine

namespace Vornik {

class MenuDailyMissions;

// The HUD button of the daily missions. A tap slides the panel on screen (at its authored place) or
// off it; the panel itself stays active so its missions keep counting. The dot and the button's
// call-to-action animation say that a mission waits to be collected: shown when one completes while
// the panel is closed, hidden when it opens, and shown again on closing while one still waits.
class ButtonDailyMissions : public VnBehaviour {
public:
    static constexpr const char* CTA = "CTA";
    // How far off screen a closed panel sits, in reference units.
    static constexpr float kClosedOffsetX = 10000;

    engine::Ref<engine::GameObject> iNotif;
    engine::Ref<engine::Button> bMenu;
    engine::Ref<engine::RectTransform> MenuDailyMission;
    // Optional: the panel's own close button.
    engine::Ref<engine::Button> bClose;
    engine::Ref<engine::UiImage> icon;
    engine::TemplateRef quest;
    engine::TemplateRef close;

    void Toggle();
    void Open();
    void Close();
    // A mission has completed: the dot, unless the panel is open.
    void Activate();
    bool isOpen() const { return _open; }

    void Start() override;
    void Fields(engine::FieldVisitor& v) override;
    void Methods(engine::MethodVisitor& v) override;

private:
    engine::Animator* ButtonAnimator() const;
    MenuDailyMissions* Menu() const;
    void SetCta(bool on);
    // Moves the panel on or off screen; the pop-up queue decides when.
    void Slide(bool open);
    void SlideClosed();

    bool _open = false;
    bool _started = false;
    engine::Vec2 _openPosition;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace Vornik
