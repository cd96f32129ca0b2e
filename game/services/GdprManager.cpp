/*
 * Answers consent questions from the services data store and passes the request for the consent
 * screen to the advertising component. With no facade or no store, both consents count as granted;
 * with no advertising component, Display does nothing.
 */
#include "game/services/GdprManager.h"

#include "game/services/AdsManager.h"
#include "game/services/VnDataManager.h"
#include "game/services/VnManager.h"

namespace Vornik::Toolbelt {

bool GdprManager::HasAdsConsent() const {
    const VnManager* m = vnManager();
    const VnDataManager* d = m ? m->dataManager() : nullptr;
    return !d || d->GetGdprAds();
}

bool GdprManager::HasAnalyticsConsent() const {
    const VnManager* m = vnManager();
    const VnDataManager* d = m ? m->dataManager() : nullptr;
    return !d || d->GetGdprAnalytics();
}

void GdprManager::Display() {
    if (VnManager* m = vnManager(); m && m->adsManager()) m->adsManager()->DisplayGDPR();
}

}  // namespace Vornik::Toolbelt
