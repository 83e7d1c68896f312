#pragma once
// The in-app review service on the desktop. Requesting a review flow always succeeds; launching it opens
// a small rating dialog in the game the first time only: the player's answer is stored, and later
// launches complete at once without a dialog. Each step completes with an error code, 0 on success.
//
// The dialog's widgets ("ReviewCanvas/Backdrop/Panel/Star1".."Star5", ".../NotNow") are built in the
// current scene when a launch opens it; a scene load that takes them away counts as no answer.
#include <memory>
#include <optional>

#include "engine/base/Event.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

enum class ReviewErrorCode { NoError = 0, InvalidRequest = 1 };

/// What a successful request hands to the launch.
struct ReviewInfo {
    unsigned long long token = 0;
};

/// A review step in progress; a routine waits until IsDone.
class ReviewOperation {
public:
    bool IsDone() const { return done_; }
    ReviewErrorCode Error() const { return error_; }
    /// The request's result (empty for a launch or a failed request).
    const std::optional<ReviewInfo>& GetResult() const { return info_; }

private:
    friend class ReviewService;
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info_;
};

class ReviewService {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    /// Each ReviewInfo launches once; a second launch with it is an InvalidRequest.
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    /// The rating dialog is up, waiting for Rate or Dismiss.
    bool dialogOpen() const { return static_cast<bool>(open_); }
    static constexpr int kSortingOrder = 29000;
    /// The player's answer: 1 to 5 stars (clamped); 0 is "not now". Closes the dialog.
    void Rate(int stars);
    void Dismiss() { Rate(0); }
    /// The stored answer, or nullopt when the player was never asked.
    static std::optional<int> StoredChoice();

    /// Raised when the dialog opens, for the UI.
    eng::Event<> DialogOpened;
    /// The preference holding the answer.
    static constexpr const char* kChoiceKey = "drovask.review_choice";

private:
    void BuildDialog();
    unsigned long long nextToken_ = 1;
    eng::Ref<eng::GameObject> dialog_;
    std::optional<unsigned long long> issued_;
    std::shared_ptr<ReviewOperation> open_;
};
