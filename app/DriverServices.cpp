/*
 * Lets a driver session play the part of the outside world: adverts, consent, rating, connection
 * and settings can be steered, and notifications, haptics and events read back. AddServiceCommands
 * registers one handler per command; each looks up its service in the program's world when a
 * request comes, except `settings`, which goes through the game's manager. Handlers refuse a
 * request by throwing DriverError. AddServiceState adds a short summary to a reply.
 */
#include "app/DriverServices.h"

#include "app/Driver.h"
#include "app/Program.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/platform/EventRecorder.h"
#include "engine/platform/LoggedHaptics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SimulatedConnectivity.h"
#include "engine/platform/SimulatedRateDialog.h"
#include "engine/platform/StoredNotifications.h"
#include "game/services/AdsManager.h"
#include "game/services/I18nManager.h"
#include "game/services/SettingManager.h"
#include "game/services/VnDataManager.h"
#include "game/services/VnManager.h"

#include <nlohmann/json.hpp>

#include <variant>

namespace vornikapp {

using json = nlohmann::json;
using engine::AdFormat;
using engine::SimulatedAdNetwork;
using Vornik::Toolbelt::VnManager;

namespace {

const char* SlotName(SimulatedAdNetwork::SlotState s) {
    switch (s) {
        case SimulatedAdNetwork::SlotState::Ready:
            return "ready";
        case SimulatedAdNetwork::SlotState::Loading:
            return "loading";
        default:
            return "empty";
    }
}

// Just a JSON boolean passes; 1 or the string "true" is refused with badRequest.
bool NeedBool(const json& q, const char* key) {
    const json& v = q[key];
    if (!v.is_boolean())
        throw DriverError{"badRequest", std::string("\"") + key + "\" must be true or false"};
    return v.get<bool>();
}

// The formats a request names with "format": "rewarded", "interstitial" or, by default, both.
std::vector<AdFormat> Formats(const json& q) {
    if (!q.contains("format")) return {AdFormat::Interstitial, AdFormat::Rewarded};
    const json& f = q["format"];
    if (f == "rewarded") return {AdFormat::Rewarded};
    if (f == "interstitial") return {AdFormat::Interstitial};
    throw DriverError{"badRequest", "\"format\" must be \"rewarded\" or \"interstitial\""};
}

json AdState(engine::World& world) {
    auto& ads = world.Service<SimulatedAdNetwork>();
    json out;
    out["showing"] = ads.IsShowing();
    // The format is asked for just while an advert shows; otherwise the reply has null.
    out["format"] = ads.IsShowing() ? json(engine::AdFormatName(ads.showingFormat())) : json(nullptr);
    out["remaining"] = ads.remainingSeconds();
    out["consentShowing"] = ads.IsConsentShowing();
    // The formats' own names become keys beside the fixed ones above, so a format name must not
    // equal one of them.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded})
        out[engine::AdFormatName(f)] = {
            {"state", SlotName(ads.slotState(f))}, {"fill", ads.fill(f)}, {"shown", ads.shownCount(f)}};
    // These two come from the game's side and not from the simulated network, so the two views can
    // be compared. They are left out when the manager is missing.
    if (VnManager* m = VnManager::instance.Get(); m && m->adsManager()) {
        out["visible"] = m->adsManager()->IsInterstitialOrRewardedVisible();
        out["interstitialPause"] = m->adsManager()->interstitialPause();
    }
    return out;
}

json ParamsJson(const engine::EventParams& params) {
    json out = json::object();
    // Each value keeps its own JSON type because the visitor assigns the variant's held type. If a
    // key occurs twice the later value stays.
    for (const auto& p : params) std::visit([&](const auto& v) { out[p.key] = v; }, p.value);
    return out;
}

}  // namespace

// The handlers hold a reference to the program, so it must outlive the driver's use of them.
// Adding again replaces the handlers of the same names.
void AddServiceCommands(Driver& driver, Program& program) {
    driver.Add("ads", [&program](const json& q, json& r) {
        engine::World& w = program.world();
        auto& ads = w.Service<SimulatedAdNetwork>();
        // Steps run in a fixed order: ready, fill, then action. The reply is built last and so
        // shows the outcome of all three. With none of the keys the command is a plain query.
        if (q.contains("ready")) {
            const bool ready = NeedBool(q, "ready");
            for (AdFormat f : Formats(q)) ads.SetReady(f, ready);
        }
        if (q.contains("fill")) {
            const bool fill = NeedBool(q, "fill");
            for (AdFormat f : Formats(q)) ads.SetFill(f, fill);
        }
        if (q.contains("action")) {
            const json& a = q["action"];
            bool done = false;
            if (a == "finish")
                done = ads.Finish();
            else if (a == "close")
                done = ads.CloseEarly();
            else if (a == "click")
                done = ads.ClickAdvert();
            else
                throw DriverError{"badRequest", "\"action\" must be \"finish\", \"close\" or \"click\""};
            // An unknown action and one that cannot be done get different codes: badRequest above,
            // notAvailable here.
            if (!done) throw DriverError{"notAvailable", "no advert is on screen"};
        }
        r["ads"] = AdState(w);
    });

    driver.Add("consent", [&program](const json& q, json& r) {
        auto& ads = program.world().Service<SimulatedAdNetwork>();
        if (!ads.IsConsentShowing()) throw DriverError{"notAvailable", "the consent screen is not open"};
        // Both answers are read before either is passed on, so a wrong kind in the second leaves
        // the consent screen unanswered.
        const bool personalised = NeedBool(q, "ads");
        const bool analytics = NeedBool(q, "analytics");
        ads.AnswerConsent({personalised, analytics});
        r["consent"] = {{"ads", personalised}, {"analytics", analytics}};
    });

    driver.Add("rate", [&program](const json& q, json& r) {
        auto& dialog = program.world().Service<engine::SimulatedRateDialog>();
        if (!dialog.IsShowing()) throw DriverError{"notAvailable", "the rating dialog is not open"};
        const bool rated = NeedBool(q, "rated");
        dialog.Answer(rated);
        r["rated"] = rated;
    });

    driver.Add("network", [&program](const json& q, json& r) {
        auto& net = program.world().Service<engine::SimulatedConnectivity>();
        // Without `online` nothing changes and the reply just tells the present state.
        if (q.contains("online")) net.SetOnline(NeedBool(q, "online"));
        r["online"] = net.IsReachable();
    });

    driver.Add("notifications", [&program](const json&, json& r) {
        engine::World& w = program.world();
        json list = json::array();
        // The time is taken once so that every next firing is worked out from the same moment.
        const int64_t now = w.clock().NowMs();
        for (const auto& n : w.Service<engine::Platform>().notifications().Scheduled())
            list.push_back({{"id", n.id},
                            {"key", n.key},
                            {"title", n.title},
                            {"message", n.message},
                            {"channel", n.channel},
                            {"next", engine::Clock::FormatIso(n.NextFireMs(now))},
                            {"repeatMinutes", n.repeatMinutes},
                            {"badge", n.badgeNumber}});
        r["notifications"] = list;
    });

    driver.Add("haptics", [&program](const json&, json& r) {
        auto& h = program.world().Service<engine::LoggedHaptics>();
        json counts = json::object();
        for (int i = 0; i < engine::kHapticTypeCount; ++i) {
            const auto type = static_cast<engine::HapticType>(i);
            if (h.Count(type) > 0) counts[engine::HapticName(type)] = h.Count(type);
        }
        r["haptics"] = {{"total", h.Total()}, {"counts", counts}};
    });

    driver.Add("events", [&program](const json& q, json& r) {
        size_t last = 50;
        if (q.contains("last")) {
            // The parser stores whole numbers from 0 up as unsigned, so -1 and 2.5 are refused.
            if (!q["last"].is_number_unsigned())
                throw DriverError{"badRequest", "\"last\" must be a whole number"};
            last = q["last"].get<size_t>();
        }
        const auto& recent = program.world().Service<engine::EventRecorder>().recent();
        json list = json::array();
        // Starts `last` entries from the end and keeps the stored order: 120 events with 50 wanted
        // start at index 70. The size is compared first because the unsigned subtraction would
        // wrap when fewer are held.
        for (size_t i = recent.size() > last ? recent.size() - last : 0; i < recent.size(); ++i) {
            const auto& e = recent[i];
            list.push_back({{"time", engine::EventRecorder::FormatUtcMs(e.utcMs)},
                            {"sink", e.sink},
                            {"name", e.name},
                            {"params", ParamsJson(e.params)}});
        }
        r["events"] = list;
    });

    driver.Add("settings", [](const json& q, json& r) {
        VnManager* m = VnManager::instance.Get();
        Vornik::Toolbelt::SettingManager* s = m ? m->settingManager() : nullptr;
        if (!s) throw DriverError{"notAvailable", "the settings panel is not in the scene"};
        if (q.contains("show")) {
            if (NeedBool(q, "show"))
                s->Show();
            else
                s->Hide();
        }
        // Read back from the panel, so it answers a request without `show` too.
        r["shown"] = s->gameObject()->activeInHierarchy();
    });
}

void AddServiceState(engine::World& world, json& reply) {
    reply["adShowing"] = world.Service<SimulatedAdNetwork>().IsShowing();
    VnManager* m = VnManager::instance.Get();
    Vornik::Toolbelt::VnDataManager* d = m ? m->dataManager() : nullptr;
    if (!d) return;
    std::string language = d->GetLanguage();
    // The translation manager's language wins over the stored one when both exist. `m` needs no
    // check here, as `d` could only come from it.
    if (Vornik::Toolbelt::I18nManager* i18n = m->i18nManager()) language = i18n->GetLanguage();
    reply["settings"] = {{"sound", d->GetSoundEffect()},
                         {"music", d->GetSoundMusic()},
                         {"vibration", d->GetVibration()},
                         {"language", language}};
}

}  // namespace vornikapp
