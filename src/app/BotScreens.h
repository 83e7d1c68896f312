#pragma once
// The bot's answers to the battle screens, pressed through the UI as a player would: a button is
// pressed only once it shows, reacts and is not covered, a moment after it appeared. On the results it
// goes on to the next level (or the menu at a chapter's end), on the death popup it revives when it can
// pay and declines otherwise, on the wheel it spins the free stage and declines the paid one, and it
// declines every offer and the store's rating question. A rewarded ad it asked for is watched to its end.
//
// In the menu it plays as a player does: it answers the continue-campaign question, goes through the
// crafting tutorial when the game leads it there, closes what else is open and starts the campaign from
// the chapter selection, in the furthest chapter it can play.
//
// Every level scene and the menu carry one (object "BotScreens"); it answers while both BotScreens::enabled
// (the campaign run, or the console's "BotScreens.enabled = true") and Bot::enabled are set, so "bot on"
// alone still only fights.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Console;
class Engine;
class GameObject;
}  // namespace eng

class BotScreens : public eng::Component {
public:
    /// Answers the screens (with the bot playing).
    static inline bool enabled = false;
    /// Real seconds a button is looked at before it is pressed.
    static inline float reactionTime = 0.5f;
    /// The next-level button may be pressed (the campaign runner holds it at the end of a run).
    static inline bool goOn = true;
    /// What it pressed last ("PopupYouDied/yesCrystalButton", ...), for the runner's report.
    static inline std::string lastPressed;
    /// Raised with the path of every button it presses.
    static inline void (*onPress)(const std::string& path) = nullptr;

protected:
    void Update() override;

private:
    bool Answer();
    bool AnswerMenu();
    bool Press(eng::GameObject* button);
    eng::Ref<eng::GameObject> seen_;
    float seenSince_ = 0;
};

/// Gives every level scene its BotScreens as it loads.
void RegisterBotScreens(eng::Engine& engine);
/// "BotScreens.enabled", "BotScreens.goOn", "BotScreens.reactionTime" and "BotScreens.lastPressed".
void RegisterBotScreensConsole(eng::Console& c);
