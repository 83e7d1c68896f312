/*
 * Issues single-use review tokens and, on a valid launch, shows a rating dialog unless an answer
 * is already stored. A launch stays in open_ until it is answered; waiting_ means its dialog has
 * yet to appear, and ReviewPromptWait retries OpenWhenCalm on each update until it does. Rate
 * stores the answer, completes the launch and removes the dialog. Without an engine the same
 * states are passed through, but no widgets are built.
 */
#include "services/ReviewService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/Services.h"

namespace {

eng::GameObject& Widget(const std::string& name, eng::GameObject& parent, eng::Vec2 pos, eng::Vec2 size) {
    auto& go = eng::CreateObject(name, &parent.transform());
    auto& rt = go.AddComponent<eng::RectTransform>();
    rt.sizeDelta = size;
    rt.setAnchoredPosition(pos);
    return go;
}

eng::Text& Label(eng::GameObject& parent, const std::string& text, float size) {
    auto& go = eng::CreateObject("Label", &parent.transform());
    go.AddComponent<eng::RectTransform>().Stretch();
    auto& t = go.AddComponent<eng::Text>(text);
    t.fontSize = size;
    t.autoSize = true;
    return t;
}

}  // namespace

std::shared_ptr<ReviewOperation> ReviewService::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    // Only the newest token is remembered. After two requests with tokens 1 and 2, launching with
    // 1 is an InvalidRequest, and 2 can still be launched afterwards.
    issued_ = nextToken_++;
    op->info_ = ReviewInfo{*issued_};
    op->done_ = true;
    return op;
}

std::shared_ptr<ReviewOperation> ReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    auto op = std::make_shared<ReviewOperation>();
    if (!issued_ || *issued_ != info.token) {
        op->error_ = ReviewErrorCode::InvalidRequest;
        op->done_ = true;
        return op;
    }
    // The token is spent even if this launch ends up showing nothing.
    issued_.reset();
    // The engine test matters because without one no dialog is ever built, and an empty dialog_
    // would not mean that it was lost.
    if (open_ && !waiting_ && eng::Engine::TryGet() && !dialog_) {
        // The dialog went with its scene before the player answered: the earlier launch ends unanswered.
        std::exchange(open_, nullptr)->done_ = true;
    }
    if (StoredChoice() || open_) {
        op->done_ = true;  // asked before, or the dialog is already up: nothing more to show
        return op;
    }
    // Both fields must be set before OpenWhenCalm, which returns at once unless a launch is open
    // and waiting.
    open_ = op;
    waiting_ = true;
    OpenWhenCalm();
    if (waiting_ && eng::Engine::TryGet()) {
        // Kept across scene loads: the calm moment may come in another scene (the menu after a level).
        eng::GameObject& w = eng::CreateObject("ReviewPromptWait");
        w.scene().DontDestroyOnLoad(w);
        w.AddComponent<ReviewPromptWait>();
    }
    return op;
}

void ReviewService::OpenWhenCalm() {
    if (!open_ || !waiting_) return;
    if (mayOpen && !mayOpen()) return;
    // Cleared before the event is raised, because Rate ignores calls while waiting_ is set and a
    // DialogOpened handler may answer straight away.
    waiting_ = false;
    if (eng::Engine::TryGet()) BuildDialog();
    DialogOpened.Raise();
}

void ReviewPromptWait::Update() {
    ReviewService& r = Services::review();
    r.OpenWhenCalm();
    // Reached once the dialog has opened, so the polling object removes itself.
    if (!r.waiting()) eng::Destroy(gameObject());
}

void ReviewService::Rate(int stars) {
    if (!open_ || waiting_) return;
    // Clamping turns 7 into 5 and -1 into 0. A 0 is stored like any rating, so "not now" also
    // keeps later launches from asking again.
    eng::PlayerPrefs::SetInt(kChoiceKey, std::clamp(stars, 0, 5));
    std::exchange(open_, nullptr)->done_ = true;
    if (dialog_) eng::Destroy(*dialog_);
    dialog_.Reset();
}

void ReviewService::BuildDialog() {
    auto& root = eng::CreateObject("ReviewCanvas");
    auto& canvas = root.AddComponent<eng::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.fitInside = true;  // laid out for a portrait screen
    dialog_ = &root;
    auto& backdrop = eng::CreateObject("Backdrop", &root.transform());
    backdrop.AddComponent<eng::RectTransform>().Stretch();
    backdrop.AddComponent<eng::Image>().color = {0, 0, 0, 0.6f};
    auto& panel = Widget("Panel", backdrop, {0, 0}, {860, 600});
    auto& face = panel.AddComponent<eng::Image>();
    face.sprite = "ui/panel";
    face.color = {0.12f, 0.16f, 0.22f, 1};
    Label(Widget("Title", panel, {0, 190}, {780, 90}), "Enjoying Drovask?", 60).bold = true;
    Label(Widget("Text", panel, {0, 105}, {780, 70}), "Tap a star to rate the game.", 40);
    for (int i = 1; i <= 5; ++i) {
        // Centres the row on the third star: the offsets run -300, -150, 0, 150, 300, leaving 20
        // units between stars 130 wide.
        auto& star = Widget("Star" + std::to_string(i), panel, {(i - 3) * 150.0f, -30}, {130, 130});
        auto& img = star.AddComponent<eng::Image>();
        img.sprite = "star";
        img.preserveAspect = true;
        // The handler keeps a raw pointer to this service, which must therefore outlive the
        // dialog.
        star.AddComponent<eng::Button>().onClick.Subscribe([this, i] { Rate(i); });
        auto& n = Label(Widget("Count", star, {0, -85}, {120, 40}), std::to_string(i), 30);
        n.color = {0.75f, 0.8f, 0.88f, 1};
    }
    auto& later = Widget("NotNow", panel, {0, -215}, {360, 100});
    later.AddComponent<eng::Image>().color = {0.29f, 0.35f, 0.45f, 1};
    auto& button = later.AddComponent<eng::Button>();
    button.onClick.Subscribe([this] { Dismiss(); });
    button.firstFocus = true;  // never a rating by a stray Enter
    Label(later, "Not now", 44);
}

std::optional<int> ReviewService::StoredChoice() {
    // Separates a player who was never asked from one whose stored answer is 0; GetInt's fallback
    // alone would merge them.
    if (!eng::PlayerPrefs::HasKey(kChoiceKey)) return std::nullopt;
    return eng::PlayerPrefs::GetInt(kChoiceKey, 0);
}
