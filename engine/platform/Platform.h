#pragma once
#include "engine/core/World.h"

#include <functional>
#include <string>

namespace engine {

class AdNetwork;
class Analytics;
class Attribution;
class Connectivity;
class Haptics;
class LocalNotifications;
class RateDialog;

// The outside services a phone game talks to, each behind its interface. By default each one is
// the engine's stand-in (a world service of its own); a test or a port sets its own implementation
// with the setter (not owned: it must outlive its use; null goes back to the stand-in). The game
// only ever sees the interfaces.
class Platform : public WorldService {
public:
    explicit Platform(World& world) : _world(world) {}

    AdNetwork& ads();
    Analytics& analytics();
    Attribution& attribution();
    LocalNotifications& notifications();
    Haptics& haptics();
    Connectivity& connectivity();
    RateDialog& rateDialog();

    void SetAds(AdNetwork* ads) { _ads = ads; }
    void SetAnalytics(Analytics* analytics) { _analytics = analytics; }
    void SetAttribution(Attribution* attribution) { _attribution = attribution; }
    void SetNotifications(LocalNotifications* notifications) { _notifications = notifications; }
    void SetHaptics(Haptics* haptics) { _haptics = haptics; }
    void SetConnectivity(Connectivity* connectivity) { _connectivity = connectivity; }
    void SetRateDialog(RateDialog* dialog) { _rateDialog = dialog; }

    // The stand-ins' own screens speak the player's language: the game hands them its string
    // table. The source returns "" for an id it does not know.
    using TextSource = std::function<std::string(const std::string& id)>;
    void SetTextSource(TextSource source) { _textSource = std::move(source); }
    // The text for `id`, or `fallback` (English) when no source knows it.
    std::string Text(const std::string& id, const char* fallback) const;

private:
    World& _world;
    AdNetwork* _ads = nullptr;
    Analytics* _analytics = nullptr;
    Attribution* _attribution = nullptr;
    LocalNotifications* _notifications = nullptr;
    Haptics* _haptics = nullptr;
    Connectivity* _connectivity = nullptr;
    RateDialog* _rateDialog = nullptr;
    TextSource _textSource;
};

}  // namespace engine
