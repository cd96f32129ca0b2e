/*
 * Runs the settings panel in two steps: Wake shows or hides the switches according to the
 * configuration and writes the version text, then Start settles the language button, the panel
 * around the buttons and the remaining click handlers. The choices are not kept here: a click
 * changes the value in VnDataManager, lets the sound or vibration service act on it, and repaints
 * from the stored value. Services are fetched through VnManager at each use and checked for null,
 * as are the button references, so a partly filled panel still works.
 */
#include "game/services/SettingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/framework/BigNumberFormatter.h"
#include "game/framework/GameVersion.h"
#include "game/services/ABTestingManager.h"
#include "game/services/AdsManager.h"
#include "game/services/I18nManager.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationManager.h"
#include "game/services/VnDataManager.h"
#include "game/services/VnManager.h"

namespace Vornik::Toolbelt {

namespace {

// A reference that is not set is skipped, so a panel may leave a button out.
void SetShown(const engine::Ref<engine::Button>& b, bool shown) {
    if (engine::Button* button = b.Get()) button->gameObject()->SetActive(shown);
}

// A missing button counts as hidden, so it cannot keep panelBts open in Start.
bool IsShown(const engine::Ref<engine::Button>& b) {
    const engine::Button* button = b.Get();
    return button && button->gameObject()->activeSelf();
}

// Tints the button's target graphic, or failing that a Graphic on the button's own object. The
// captions are switched even when there is no graphic to tint.
void Paint(const engine::Ref<engine::Button>& b, bool on) {
    engine::Button* button = b.Get();
    if (!button) return;
    engine::Graphic* g = button->targetGraphic.Get();
    if (!g) g = button->gameObject()->GetComponent<engine::Graphic>();
    if (g) g->color = on ? SettingManager::COLOR_ON : SettingManager::COLOR_OFF;
    // The grey alone is hard to read as "off": a button may carry an "on" and an "off" caption.
    engine::GameObject* o = button->gameObject();
    if (engine::GameObject* c = o->Find("on")) c->SetActive(on);
    if (engine::GameObject* c = o->Find("off")) c->SetActive(!on);
}

template <typename F>
void OnClick(const engine::Ref<engine::Button>& b, const engine::Object* owner, F&& f) {
    if (engine::Button* button = b.Get()) button->onClick.AddListener(owner, std::forward<F>(f));
}

}  // namespace

void SettingManager::Fields(engine::FieldVisitor& v) {
    v("bClose", bClose);
    v("bDataPrivacy", bDataPrivacy);
    v("bSoundEffect", bSoundEffect);
    v("bSoundMusic", bSoundMusic);
    v("bVibration", bVibration);
    v("panelBts", panelBts);
    v("content", content);
    v("bLang", bLang);
    v("tVersion", tVersion);
    v("bVersion", bVersion);
    v("bNotation", bNotation);
    v("tNotation", tNotation);
}

// With no A/B manager, or an empty sample, the text ends after the sdk version and has no
// parentheses.
std::string SettingManager::VersionText() const {
    std::string text = std::string("v") + kGameVersion + "  sdk" + VnConfig::VERSION;
    VnManager* m = vnManager();
    if (ABTestingManager* ab = m ? m->abTestingManager() : nullptr)
        if (const std::string sample = ab->GetPlayerSample(); !sample.empty()) text += " (" + sample + ")";
    return text;
}

// Without a VnManager the flags come from a default-built VnConfig, so the panel still gets a
// definite layout.
void SettingManager::Wake() {
    BaseManager::Wake();
    const VnManager* m = vnManager();
    const VnConfig defaults;
    const VnConfig& config = m ? m->vnConfig : defaults;
    SetShown(bSoundEffect, config.SoundEffect);
    SetShown(bSoundMusic, config.SoundMusic);
    SetShown(bVibration, config.Vibration);
    // Hidden until Start has counted the languages; with one language or no I18nManager it stays
    // hidden.
    SetShown(bLang, false);
    if (engine::Text* t = tVersion.Get()) t->SetText(VersionText());
    OnClick(bVersion, this, [this] { OnVersionClick(); });
}

void SettingManager::Start() {
    VnManager* m = vnManager();
    I18nManager* i18n = m ? m->i18nManager() : nullptr;
    if (i18n && i18n->Languages().size() > 1) {
        SetShown(bLang, true);
        RefreshLanguageButton();
        OnClick(bLang, this, [this] { OnLanguageClick(); });
    }
    // Has to follow the language button's decision above, since that button alone can keep the
    // panel open. When all four are hidden or missing, the panel goes too.
    if (engine::GameObject* p = panelBts.Get())
        p->SetActive(IsShown(bSoundEffect) || IsShown(bSoundMusic) || IsShown(bVibration) || IsShown(bLang));

    OnClick(bNotation, this, [this] { NextNotation(); });
    RefreshNotation();

    OnClick(bClose, this, [this] { Hide(); });
    OnClick(bDataPrivacy, this, [this] {
        if (VnManager* f = vnManager(); f && f->adsManager()) f->adsManager()->DisplayGDPR();
    });
    // The order matters: the switch is stored first, because CheckStartStopEffects and UpdateIHM
    // both read the stored value. Called earlier, they would act on the old one.
    OnClick(bSoundEffect, this, [this] {
        VnManager* f = vnManager();
        if (f && f->dataManager()) f->dataManager()->ToggleSoundEffect();
        if (SoundManager* s = f ? f->soundManager() : nullptr) s->CheckStartStopEffects();
        UpdateIHM();
    });
    OnClick(bSoundMusic, this, [this] {
        VnManager* f = vnManager();
        if (f && f->dataManager()) f->dataManager()->ToggleSoundMusic();
        if (f && f->soundManager()) f->soundManager()->CheckStartStopMusic();
        UpdateIHM();
    });
    OnClick(bVibration, this, [this] {
        VnManager* f = vnManager();
        if (f && f->dataManager()) f->dataManager()->ToggleVibration();
        // Felt only when vibration has just been switched on: a sample of what was chosen.
        if (f && f->vibrationManager()) f->vibrationManager()->LightImpact(0.03f, "");
        UpdateIHM();
    });
    UpdateIHM();
}

void SettingManager::Show() {
    gameObject()->SetActive(true);
}
void SettingManager::Hide() {
    gameObject()->SetActive(false);
}

// Only switches the configuration offers are painted. Without a data manager there is no stored
// value to show, so the colours stay as they are.
void SettingManager::UpdateIHM() {
    const VnManager* m = vnManager();
    const VnDataManager* d = m ? m->dataManager() : nullptr;
    if (!m || !d) return;
    if (m->vnConfig.SoundEffect) Paint(bSoundEffect, d->GetSoundEffect());
    if (m->vnConfig.SoundMusic) Paint(bSoundMusic, d->GetSoundMusic());
    if (m->vnConfig.Vibration) Paint(bVibration, d->GetVibration());
}

// The next notation is counted from the one the formatter uses now, and the modulo wraps it: with
// a count of 3, notation 2 gives (2 + 1) % 3 = 0. Without a data manager the formatter is set
// directly, so the button still works but nothing is stored from here. The sample is not refreshed
// here; that is left to OnTextsChanged.
void SettingManager::NextNotation() {
    VnManager* m = vnManager();
    VnDataManager* d = m ? m->dataManager() : nullptr;
    const auto next =
        static_cast<Notation>((static_cast<int>(BigNumberFormatter::notation()) + 1) % kNotationCount);
    if (d)
        d->SetNotation(next);
    else
        BigNumberFormatter::SetNotation(next);
    world().TextsChanged();
}

void SettingManager::OnTextsChanged() {
    RefreshNotation();
    RefreshLanguageButton();
}

void SettingManager::RefreshNotation() {
    // A sample large enough to show what each notation does with a big amount.
    static constexpr BigNumber kSample{15, 45};
    if (engine::Text* t = tNotation.Get()) t->SetText(BigNumberFormatter::Format(kSample));
}

// Each click becomes the new reference, whether or not it opened the debugger. Clicks at 10.0 s
// and 10.2 s are 0.2 apart, under 0.3, so the second opens it; one at 10.4 s would open it again.
// Unscaled time keeps the gap in real seconds when game time is slowed or stopped.
void SettingManager::OnVersionClick() {
    const float now = static_cast<float>(world().time.unscaledTime);
    if (now - _versionLastClick < kVersionDoubleClick)
        if (VnManager* m = vnManager(); m && m->adsManager()) m->adsManager()->OpenMediationDebugger();
    _versionLastClick = now;
}

void SettingManager::OnLanguageClick() {
    VnManager* m = vnManager();
    if (I18nManager* i18n = m ? m->i18nManager() : nullptr) i18n->NextLanguages();
    RefreshLanguageButton();
}

// Also runs from OnTextsChanged, so the button follows a language change made elsewhere. It does
// nothing without the button or the I18nManager.
void SettingManager::RefreshLanguageButton() {
    engine::Button* b = bLang.Get();
    VnManager* m = vnManager();
    I18nManager* i18n = m ? m->i18nManager() : nullptr;
    if (!b || !i18n) return;
    const engine::TemplateRef flag = i18n->GetCurrentStrite();
    // The flag goes on a "Flag" child when the button has one, else on the button's own image.
    engine::GameObject* flagObject = b->gameObject()->Find("Flag");
    auto* image = (flagObject ? flagObject : b->gameObject())->GetComponent<engine::UiImage>();
    // With no flag for the language, the previous picture stays rather than being replaced by an
    // empty one.
    if (image && !flag.IsEmpty()) image->sprite = flag;
    if (engine::GameObject* label = b->gameObject()->Find("Text"))
        if (auto* t = label->GetComponent<engine::Text>()) t->SetText(i18n->GetLanguageName());
}

}  // namespace Vornik::Toolbelt
