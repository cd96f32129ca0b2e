/*
 * Shows a rating screen and reports one answer for it. Show stores the callback and builds the
 * overlay; both buttons, the driver and a lost screen all end in Answer, which closes the overlay
 * and posts the callback for EarlyUpdate to run.
 */
#include "engine/platform/SimulatedRateDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Overlays.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

namespace engine {

bool SimulatedRateDialog::Show(std::function<void(bool rated)> onClosed) {
    // While a dialog is open the new callback is dropped, and the first caller still gets its
    // answer.
    if (_showing) return false;
    _showing = true;
    _onClosed = std::move(onClosed);
    Platform& p = _world.Service<Platform>();
    GameObject* root = Overlays::CreateScreen(_world, "RateOverlay", {0, 0, 0, 0.7f});
    _overlay = root;
    GameObject* panel =
        Overlays::AddPanel(root, "panel", {0.1f, 0.36f}, {0.9f, 0.64f}, {0.16f, 0.17f, 0.23f, 1}, 48);
    Overlays::AddText(panel, "title", p.Text("platform.rate.title", "Enjoying Vornik?"), 72, {0.05f, 0.7f},
                      {0.95f, 0.92f});
    Overlays::AddText(panel, "body", p.Text("platform.rate.body", "Tell us with a rating in the store."), 48,
                      {0.05f, 0.45f}, {0.95f, 0.68f})
        ->SetWrap(true);
    Overlays::AddButton(panel, "bLater", p.Text("platform.rate.later", "Later"), {0.06f, 0.08f},
                        {0.47f, 0.32f}, {0.92f, 0.92f, 0.94f, 1}, [this] { Answer(false); });
    Overlays::AddButton(panel, "bRate", p.Text("platform.rate.now", "Rate now"), {0.53f, 0.08f},
                        {0.94f, 0.32f}, {0.45f, 0.8f, 0.45f, 1}, [this] { Answer(true); });
    return true;
}

bool SimulatedRateDialog::Answer(bool rated) {
    if (!_showing) return false;
    // Cleared first, so a second press finds the dialog closed and cannot answer twice.
    _showing = false;
    if (GameObject* o = _overlay.Get()) _world.Destroy(o);
    _overlay.Reset();
    Log::Info("[Rate] {}", rated ? "the player rated the game" : "the player will rate later");
    // The posted call takes the callback with it, which lets that callback open the dialog again.
    auto onClosed = std::move(_onClosed);
    _onClosed = nullptr;
    if (onClosed) _calls.Post(_world, [onClosed = std::move(onClosed), rated] { onClosed(rated); });
    return true;
}

void SimulatedRateDialog::EarlyUpdate(World& world) {
    _calls.Run(world);
    // If the overlay was destroyed from outside, the dialog counts as answered with "later";
    // otherwise _showing would stay true and block every later Show.
    if (_showing && !_overlay) Answer(false);
}

}  // namespace engine
