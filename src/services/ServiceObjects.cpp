/*
 * Puts each service component on an object of its own, so that a duplicate which destroys its
 * object on claiming the instance takes no other service along.
 */
#include "services/ServiceObjects.h"

#include "engine/core/Scene.h"
#include "services/AnalyticsController.h"
#include "services/AppEventsManager.h"
#include "services/GameAdsManager.h"
#include "services/Notificator.h"

void CreateServiceObjects(eng::Scene& s) {
    s.CreateObject("Notificator").AddComponent<Notificator>();
    s.CreateObject("AnalyticsController").AddComponent<AnalyticsController>();
    s.CreateObject("AppEventsManager").AddComponent<AppEventsManager>();
    s.CreateObject("GameAdsManager").AddComponent<GameAdsManager>();
}
