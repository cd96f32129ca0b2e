#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace Vornik {

class Game;
class DataManager;
class ResourcesManager;
class Player;
class Cam;
namespace Toolbelt {
class VnManager;
}

// Base of every game component. Holds the registry of the scene's long-lived managers (each stores
// itself when it wakes; the services facade is copied in by the next component to wake), tells
// destruction during play from destruction at quit, and offers the delayed callback.
class VnBehaviour : public engine::Component {
public:
    // The registry. Slots are weak: a destroyed manager reads as empty.
    static engine::Ref<Game> GAME;
    static engine::Ref<DataManager> DATAMANAGER;
    static engine::Ref<ResourcesManager> RESOURCESMANAGER;
    static engine::Ref<Toolbelt::VnManager> VNMANAGER;
    static engine::Ref<Player> PLAYER;
    static engine::Ref<Cam> CAM;

    Game* game() const;
    DataManager* dataManager() const;
    ResourcesManager* resourcesManager() const;
    Toolbelt::VnManager* vnManager() const;
    Player* player() const;
    Cam* cam() const;

    // Overrides call the base first.
    void Wake() override;
    // Overrides call the base (the data store saves first, then calls it).
    void OnQuit() override;
    void OnDestroy() override;
    // Clean-up for destruction during play only; skipped once the application quits.
    virtual void OnDestroyNotQuitting() {}

    // True when the five game slots are filled; the services facade plays no part.
    static bool IsInit();

    // Calls `lambda` once after `delay` seconds of game time (real time with `unscaleTIme`). Never
    // synchronously, not even with delay 0; dropped if this object is deactivated or destroyed first.
    engine::RoutineHandle InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme = false);

    // Tells the player something happened (a hit, a coin, a purchase) through the cue table: the
    // feedback layer decides what is heard and felt. Nothing happens in a scene without services.
    void Cue(std::string_view cue) const;

    float ScreenScaleW() const;
    float ScreenScaleH() const;

    // Opens the on-screen keyboard; `action` gets the text when the player confirms, nothing on cancel.
    void OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text,
                      int keyboardType = 0, bool autocorrection = true, bool multiline = false,
                      bool secure = false, bool alert = false, const std::string& textPlaceholder = "",
                      int characterLimit = 0);

    bool isQuitting = false;

protected:
    void setGame(Game* g);
    void setDataManager(DataManager* d);
    void setResourcesManager(ResourcesManager* r);
    void setPlayer(Player* p);
    void setCam(Cam* c);

private:
    engine::Co KeyboardWatch();

    uint64_t _keyboard = 0;
    std::function<void(const std::string&)> _keyboardAction;
};

}  // namespace Vornik
