/*
 * Ties the service component classes to the names they go by in the component registry. The name
 * is a string of its own, separate from the C++ identifier: renaming a class leaves it alone,
 * while editing the string changes what the component is looked up by. A new service component
 * needs a line here with a name not yet taken.
 */
#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/ABTestingManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/GdprManager.h"
#include "game/services/I18nManager.h"
#include "game/services/LocalizedText.h"
#include "game/services/MmpManager.h"
#include "game/services/NoInternetManager.h"
#include "game/services/PushNotificationManager.h"
#include "game/services/RateManager.h"
#include "game/services/SettingManager.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationManager.h"
#include "game/services/VnDataManager.h"
#include "game/services/VnManager.h"

namespace Vornik {

void RegisterServices(engine::ComponentRegistry& registry) {
    registry.Add<Toolbelt::VnManager>("VnManager");
    registry.Add<Toolbelt::VnDataManager>("VnDataManager");
    registry.Add<Toolbelt::ABTestingManager>("ABTestingManager");
    registry.Add<Toolbelt::AdsManager>("AdsManager");
    registry.Add<Toolbelt::AnalyticsManager>("AnalyticsManager");
    registry.Add<Toolbelt::GdprManager>("GdprManager");
    registry.Add<Toolbelt::I18nManager>("I18nManager");
    // TextCheck.cpp compares this same string with the "type" of objects in the content files, so
    // the two have to change together.
    registry.Add<Toolbelt::LocalizedText>("LocalizedText");
    registry.Add<Toolbelt::MmpManager>("MmpManager");
    registry.Add<Toolbelt::NoInternetManager>("NoInternetManager");
    registry.Add<Toolbelt::PushNotificationManager>("PushNotificationManager");
    registry.Add<Toolbelt::RateManager>("RateManager");
    registry.Add<Toolbelt::SettingManager>("SettingManager");
    registry.Add<Toolbelt::SoundManager>("SoundManager");
    registry.Add<Toolbelt::VibrationManager>("VibrationManager");
}

}  // namespace Vornik
