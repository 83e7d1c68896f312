#pragma once
namespace eng {
class Console;
}
/// Registers GameAdsManager, AdsStatic, AnalyticsController, AppEventsManager and Notificator, and the
/// engine commands "ads [ready|notready|fail|finish|close-early|close]" and "analytics [last N]".
void RegisterServicesConsole(eng::Console& c);
