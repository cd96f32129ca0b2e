#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/services/BaseManager.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Vornik::Toolbelt {

// The settings panel: sound effects, music and vibration switches (each shown only when the
// configuration offers it), the language button (when there is more than one language), the
// privacy-consent button and the version text. The component sits on the panel itself, which starts
// hidden: Show activates it, bClose hides it.
class SettingManager : public BaseManager {
public:
    static constexpr engine::Rgba COLOR_ON{1, 1, 1, 1};
    static constexpr engine::Rgba COLOR_OFF{0.7f, 0.7f, 0.7f, 1};
    // Two clicks on the version text closer than this (real seconds) open the mediation debugger.
    static constexpr float kVersionDoubleClick = 0.3f;

    engine::Ref<engine::Button> bClose;
    engine::Ref<engine::Button> bDataPrivacy;
    engine::Ref<engine::Button> bSoundEffect;
    engine::Ref<engine::Button> bSoundMusic;
    engine::Ref<engine::Button> bVibration;
    engine::Ref<engine::GameObject> panelBts;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Button> bLang;
    engine::Ref<engine::Text> tVersion;
    engine::Ref<engine::Button> bVersion;
    // The number notation: each click moves to the next one; tNotation shows a sample in it.
    engine::Ref<engine::Button> bNotation;
    engine::Ref<engine::Text> tNotation;

    void Show();
    void Hide();
    // Paints the three switches COLOR_ON or COLOR_OFF.
    void UpdateIHM();
    // "v<game version>  sdk<services version>", with " (<sample>)" when the player has an A/B sample.
    std::string VersionText() const;
    // Moves to the next notation (wrapping after the last), stores it and rewrites every text.
    void NextNotation();

    void Fields(engine::FieldVisitor& v) override;
    void Wake() override;
    void Start() override;
    void OnTextsChanged() override;

private:
    void OnVersionClick();
    void OnLanguageClick();
    void RefreshLanguageButton();
    void RefreshNotation();

    float _versionLastClick = -1000;  // real seconds; far back, so a first click is never a double
};

}  // namespace Vornik::Toolbelt
