#include "services/ReviewService.h"

#include <algorithm>

#include "engine/Storage.h"

std::shared_ptr<ReviewOperation> ReviewService::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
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
    issued_.reset();
    if (StoredChoice() || open_) {
        op->done_ = true;  // asked before, or the dialog is already up: nothing more to show
        return op;
    }
    open_ = op;
    DialogOpened.Raise();
    return op;
}

void ReviewService::Rate(int stars) {
    if (!open_) return;
    eng::PlayerPrefs::SetInt(kChoiceKey, std::clamp(stars, 0, 5));
    std::exchange(open_, nullptr)->done_ = true;
}

std::optional<int> ReviewService::StoredChoice() {
    if (!eng::PlayerPrefs::HasKey(kChoiceKey)) return std::nullopt;
    return eng::PlayerPrefs::GetInt(kChoiceKey, 0);
}
