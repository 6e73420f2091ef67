// The splash: the terms-of-use flow 0.5 s after it shows, Meta 1.5 s later, each once,
// and nothing when the splash is hidden before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MetaTestSupport.hpp"
#include "Pemble/Tiles/UI/Splash/SplashScreen.hpp"

namespace {

using namespace MetaTest;
using Pemble::Shared::AppStateEvents;
using Pemble::Tiles::Code::Tiles::UI::SplashScreen;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SplashScreenTest : public MetaFixture {
protected:
    // Steps frames of 10 ms until `seconds` of game time have passed since the show.
    void Until(const float seconds) {
        while (elapsed_ + 0.005f < seconds) {
            Frames(1, Step);
            elapsed_ += Step;
        }
    }
    void ShowSplash() {
        Runtime::FireAndForget(screenManager_->ShowAsync(ScreenId::SplashScreen, true, true, std::any()));
        elapsed_ = 0.0f;
    }
    static constexpr float Step = 0.01f;
    float elapsed_ = 0.0f;
};

TEST_F(SplashScreenTest, TheFlowStartsAtHalfASecondAndMetaFollowsAtTwoSecondsOnce) {
    ShowSplash();
    Until(0.48f);
    EXPECT_EQ(termsOfUse_->flows, 0);
    Until(0.53f);
    EXPECT_EQ(termsOfUse_->flows, 1);
    Until(1.97f);
    EXPECT_THAT(stateMachine_->fired, IsEmpty());
    Until(2.03f);
    ASSERT_THAT(stateMachine_->Events(), ElementsAre(AppStateEvents::Meta));
    EXPECT_FALSE(stateMachine_->fired[0].synchronous);
    Until(6.0f);
    EXPECT_THAT(stateMachine_->Events(), ElementsAre(AppStateEvents::Meta));
    EXPECT_EQ(termsOfUse_->flows, 1);
}

// The flow is the handler's: shown again, the splash neither starts it twice nor waits
// for it.
TEST_F(SplashScreenTest, AShowAfterAHideStartsNoSecondFlow) {
    ShowSplash();
    Until(2.1f);
    Runtime::FireAndForget(screenManager_->HideAsync(ScreenId::SplashScreen, false));
    Frames(1);
    ShowSplash();
    Until(2.1f);
    EXPECT_EQ(termsOfUse_->flows, 1);
    EXPECT_THAT(stateMachine_->Events(), ElementsAre(AppStateEvents::Meta, AppStateEvents::Meta));
}

TEST_F(SplashScreenTest, HiddenBeforeTheEndItFiresNothing) {
    ShowSplash();
    Until(1.0f);
    Runtime::FireAndForget(screenManager_->HideAsync(ScreenId::SplashScreen, false));
    Frames(1);
    Until(4.0f);
    EXPECT_THAT(stateMachine_->fired, IsEmpty());
    EXPECT_EQ(termsOfUse_->flows, 1);
}

}  // namespace
