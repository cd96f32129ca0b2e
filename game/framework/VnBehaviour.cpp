/*
 * Gives game components one shared set of weak manager slots, quit-aware destruction, delayed
 * callbacks, screen scales and the on-screen keyboard. The getters read the static slots on each
 * call, so they return null before a manager has registered or after it is gone, and callers have
 * to check. The services slot is filled from Wake, the other five through the protected setters.
 * Opening the keyboard stores the action and starts a routine that polls until the keyboard
 * closes.
 */
#include "game/framework/VnBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/TouchKeyboard.h"
#include "game/flow/Cam.h"
#include "game/flow/Game.h"
#include "game/framework/DataManager.h"
#include "game/framework/ResourcesManager.h"
#include "game/progression/Player.h"
#include "game/services/VnManager.h"

namespace Vornik {

namespace {
// The reference resolution the interface is authored at (portrait phone).
constexpr float kReferenceWidth = 1248.0f;
constexpr float kReferenceHeight = 2688.0f;
}  // namespace

engine::Ref<Game> VnBehaviour::GAME;
engine::Ref<DataManager> VnBehaviour::DATAMANAGER;
engine::Ref<ResourcesManager> VnBehaviour::RESOURCESMANAGER;
engine::Ref<Toolbelt::VnManager> VnBehaviour::VNMANAGER;
engine::Ref<Player> VnBehaviour::PLAYER;
engine::Ref<Cam> VnBehaviour::CAM;

Game* VnBehaviour::game() const {
    return GAME.Get();
}
DataManager* VnBehaviour::dataManager() const {
    return DATAMANAGER.Get();
}
ResourcesManager* VnBehaviour::resourcesManager() const {
    return RESOURCESMANAGER.Get();
}
Toolbelt::VnManager* VnBehaviour::vnManager() const {
    return VNMANAGER.Get();
}
Player* VnBehaviour::player() const {
    return PLAYER.Get();
}
Cam* VnBehaviour::cam() const {
    return CAM.Get();
}

void VnBehaviour::setGame(Game* g) {
    GAME = g;
}
void VnBehaviour::setDataManager(DataManager* d) {
    DATAMANAGER = d;
}
void VnBehaviour::setResourcesManager(ResourcesManager* r) {
    RESOURCESMANAGER = r;
}
void VnBehaviour::setPlayer(Player* p) {
    PLAYER = p;
}
void VnBehaviour::setCam(Cam* c) {
    CAM = c;
}

void VnBehaviour::Wake() {
    // Copied only while the slot is empty. The slot is weak, so once the services object is
    // destroyed the next component to wake looks it up again.
    if (!VNMANAGER) VNMANAGER = Toolbelt::VnManager::instance.Get();
}

void VnBehaviour::OnQuit() {
    isQuitting = true;
}

void VnBehaviour::Cue(std::string_view cue) const {
    if (Toolbelt::VnManager* m = vnManager()) m->Cue(cue);
}

void VnBehaviour::OnDestroy() {
    // The flag belongs to this instance and is raised by its own OnQuit. An override of OnQuit
    // that skips the base would let the clean-up meant for play run during shutdown.
    if (!isQuitting) OnDestroyNotQuitting();
}

bool VnBehaviour::IsInit() {
    return GAME && DATAMANAGER && RESOURCESMANAGER && PLAYER && CAM;
}

engine::RoutineHandle VnBehaviour::InvokeCallback(float delay, std::function<void()> lambda,
                                                  bool unscaleTIme) {
    return StartRoutine(engine::Routines::Delay(delay, std::move(lambda), unscaleTIme));
}

float VnBehaviour::ScreenScaleW() const {
    // 1 at the reference width; a screen 624 wide gives 0.5.
    return static_cast<float>(world().screen.width) / kReferenceWidth;
}
float VnBehaviour::ScreenScaleH() const {
    return static_cast<float>(world().screen.height) / kReferenceHeight;
}

void VnBehaviour::OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text,
                               int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                               const std::string& textPlaceholder, int characterLimit) {
    _keyboardAction = std::move(action);
    engine::TouchKeyboard::Options o{keyboardType, autocorrection,  multiline,     secure,
                                     alert,        textPlaceholder, characterLimit};
    _keyboard = world().Service<engine::TouchKeyboard>().Open(text, o);
    // An id of 0 means no keyboard was opened: nothing is watched and the action is not called.
    if (_keyboard) StartRoutine(engine::MakeRoutine(KeyboardWatch()));
}

engine::Co VnBehaviour::KeyboardWatch() {
    auto& kb = world().Service<engine::TouchKeyboard>();
    while (kb.IsActive(_keyboard)) co_await engine::NextFrame{};
    // The loop ends on confirm and on cancel alike, so the status has to tell them apart. The
    // action is tested too, because calling an empty std::function throws.
    if (kb.StatusOf(_keyboard) == engine::TouchKeyboard::Status::Done && _keyboardAction)
        _keyboardAction(kb.Text());
}

}  // namespace Vornik
