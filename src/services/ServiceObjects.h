#pragma once
// The start scene's service objects: "GameAdsManager", "AnalyticsController", "AppEventsManager" and
// "Notificator", each kept across scene loads. Call it before the objects that use them are created, so
// their Instance is set from the start.
namespace eng {
class Scene;
}

void CreateServiceObjects(eng::Scene& s);
