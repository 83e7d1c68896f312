// The review service: the request succeeds, the rating dialog opens once per player, and a review
// information launches once.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/ui/Button.h"
#include "services/ReviewService.h"

namespace {

using ReviewTest = ServicesFixture;

// The first launch stays open until the player answers and then stores the choice; the second
// finds that choice and finishes without a dialog.
TEST_F(ReviewTest, TheDialogIsShownOncePerPlayer) {
    ReviewService& r = Services::review();
    int opened = 0;
    // Counts openings through the event, which also catches a dialog that opened and closed again
    // between two checks of dialogOpen.
    eng::Subscription s(r.DialogOpened, [&] { ++opened; });

    auto request = r.RequestReviewFlow();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);
    auto launch = r.LaunchReviewFlow(*request->GetResult());
    EXPECT_TRUE(r.dialogOpen());
    EXPECT_FALSE(launch->IsDone()) << "the routine waits for the player";
    // The answer completes the pending launch inside this call, so no frame has to run before the
    // checks below.
    r.Rate(4);
    EXPECT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(ReviewService::StoredChoice(), 4);

    // A new review information is requested, so the launch is skipped because of the stored choice
    // and not because the information was already used.
    auto again = r.LaunchReviewFlow(*r.RequestReviewFlow()->GetResult());
    EXPECT_TRUE(again->IsDone());
    EXPECT_FALSE(r.dialogOpen());
    EXPECT_EQ(opened, 1);
}

TEST_F(ReviewTest, NotNowIsAnAnswerToo) {
    ReviewService& r = Services::review();
    auto launch = r.LaunchReviewFlow(*r.RequestReviewFlow()->GetResult());
    r.Dismiss();
    EXPECT_TRUE(launch->IsDone());
    // Declining is stored as 0, which is different from no stored choice at all, so the next
    // launch does not ask again.
    EXPECT_EQ(ReviewService::StoredChoice(), 0);
    r.LaunchReviewFlow(*r.RequestReviewFlow()->GetResult());
    EXPECT_FALSE(r.dialogOpen());
}

TEST_F(ReviewTest, TheDialogsStarsAnswerIt) {
    ReviewService& r = Services::review();
    auto launch = r.LaunchReviewFlow(*r.RequestReviewFlow()->GetResult());
    auto* star = engine->scene().Find("ReviewCanvas/Backdrop/Panel/Star4");
    ASSERT_NE(star, nullptr);
    // The button must lead to the same result as Rate(4): the launch ends at once and 4 is stored.
    EXPECT_TRUE(star->GetComponent<eng::Button>()->Click());
    EXPECT_TRUE(launch->IsDone());
    EXPECT_EQ(ReviewService::StoredChoice(), 4);
    // The canvas is looked for only after a frame, since removing it from the scene may take until
    // then.
    engine->Frame(0.016);
    EXPECT_EQ(engine->scene().Find("ReviewCanvas"), nullptr);
}

TEST_F(ReviewTest, ADialogTakenAwayByASceneLoadIsAskedAgainLater) {
    engine->RegisterScene("MainMenu", [](eng::Scene&) {});
    ReviewService& r = Services::review();
    auto first = r.LaunchReviewFlow(*r.RequestReviewFlow()->GetResult());
    // The scene change takes the dialog away without an answer from the player.
    engine->LoadSceneNow("MainMenu");
    auto second = r.LaunchReviewFlow(*r.RequestReviewFlow()->GetResult());
    // The lost launch is completed so that its caller does not wait forever, but nothing is
    // stored, which is why the second launch may open the dialog again.
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(ReviewService::StoredChoice());
    EXPECT_TRUE(r.dialogOpen());
    EXPECT_NE(engine->scene().Find("ReviewCanvas/Backdrop/Panel/NotNow"), nullptr);
    engine->scene().Find("ReviewCanvas/Backdrop/Panel/NotNow")->GetComponent<eng::Button>()->Click();
    EXPECT_TRUE(second->IsDone());
}

TEST_F(ReviewTest, AReviewInformationLaunchesOnce) {
    ReviewService& r = Services::review();
    ReviewInfo info = *r.RequestReviewFlow()->GetResult();
    r.LaunchReviewFlow(info);
    r.Rate(5);
    auto second = r.LaunchReviewFlow(info);
    EXPECT_TRUE(second->IsDone());
    // The used information is reported as an error, even though a choice of 5 is already stored by
    // then.
    EXPECT_EQ(second->Error(), ReviewErrorCode::InvalidRequest);
}

}  // namespace
