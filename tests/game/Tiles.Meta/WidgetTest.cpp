// The coin and lives widgets of the meta screen: the balance and its punch at a coin
// change, the count with "mm:ss" to the next life or "FULL", refreshed about twice a
// second.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Engine/Animator.hpp"
#include "Engine/Time.hpp"
#include "MetaTestSupport.hpp"
#include "Pemble/Tiles/UI/Cash/CashComponent.hpp"
#include "Pemble/Tiles/UI/Cash/LifeComponent.hpp"
#include "Pemble/Tiles/UI/Meta/MetaScreen.hpp"

namespace {

using namespace MetaTest;
using Pemble::Shared::InventoryItem;
using Pemble::Tiles::CashComponent;
using Pemble::Tiles::LifeComponent;

class WidgetTest : public MetaFixture {
protected:
    Pemble::Tiles::MetaScreen& Meta() {
        ShowScreen(ScreenId::MetaScreen);
        return *Screen<Pemble::Tiles::MetaScreen>(ScreenId::MetaScreen);
    }
    CashComponent& Cash() { return *Meta().gameObject().GetComponentInChildren<CashComponent>(); }
    LifeComponent& Life() { return *Meta().gameObject().GetComponentInChildren<LifeComponent>(); }
    static Engine::Animator& Punch(const CashComponent& cash) { return *cash.cashText->gameObject().GetComponent<Engine::Animator>(); }
};

TEST_F(WidgetTest, TheCoinTextIsEmptyWithoutCoinsAndShowsTheBalanceOnceThereAre) {
    EXPECT_EQ(Cash().cashText->text(), "");
    SetCoins(250);
    EXPECT_EQ(Cash().cashText->text(), "250");
}

TEST_F(WidgetTest, ACoinChangeUpdatesTheTextAtOnceAndPunchesIt) {
    SetCoins(100);
    CashComponent& cash = Cash();
    Frames(2);
    EXPECT_EQ(Punch(cash).currentStateName(), "Idle");
    SetCoins(120);
    EXPECT_EQ(cash.cashText->text(), "120");
    EXPECT_TRUE(Punch(cash).GetTrigger(CashComponent::PunchTrigger));
    Frames(1);
    EXPECT_EQ(Punch(cash).currentStateName(), "Punch");
}

TEST_F(WidgetTest, AChangeOfAnotherItemTypeDoesNothing) {
    SetCoins(100);
    CashComponent& cash = Cash();
    Frames(2);
    cash.cashText->SetText("untouched");
    inventory_->UpdateItem(InventoryItem<QuorrelItemType>(QuorrelItemType::QuorrelOneLife, 3), nullptr);
    EXPECT_EQ(cash.cashText->text(), "untouched");
    EXPECT_FALSE(Punch(cash).GetTrigger(CashComponent::PunchTrigger));
}

TEST_F(WidgetTest, TheCoinWidgetStopsListeningWhenDestroyed) {
    using CoinEvent = Pemble::Shared::InventoryItemUpdatedEvent<CashComponent::ItemType>;
    SetCoins(100);
    CashComponent& cash = Cash();
    const std::size_t listening = bus_->HandlerCount<CoinEvent>();
    ASSERT_GT(listening, 0u);
    Engine::Object::Destroy(cash.gameObject());
    Frames(1);
    EXPECT_EQ(bus_->HandlerCount<CoinEvent>(), listening - 1);
    // A dispatch to the destroyed widget would read freed memory (and fail under ASan).
    SetCoins(130);
}

TEST_F(WidgetTest, AtTheMaximumTheTimerReadsFull) {
    LifeComponent& life = Life();
    Frames(2);
    EXPECT_EQ(life.lifeTimer->text(), "FULL");
    EXPECT_EQ(life.lifeText->text(), std::to_string(lifeConfig_->GetMaxLifeAmount()));
}

TEST_F(WidgetTest, BelowTheMaximumTheCountdownReadsMinutesAndSecondsAndSwitchesToFull) {
    LifeComponent& life = Life();
    Frames(2);
    lives_->UseLife(0, 0);
    // The next life comes one period after the use; 45 seconds before it:
    const int period = lifeConfig_->GetRegenTimeInSeconds();
    utc_->Advance(Runtime::TimeSpan::FromSeconds(period - 45));
    Frames(40);
    EXPECT_EQ(life.lifeTimer->text(), "00:45");
    EXPECT_EQ(life.lifeText->text(), std::to_string(lifeConfig_->GetMaxLifeAmount() - 1));
    EXPECT_TRUE(life.lifeText->gameObject().activeSelf());
    utc_->Advance(Runtime::TimeSpan::FromSeconds(45));
    lives_->Update();
    Frames(40);
    EXPECT_EQ(life.lifeTimer->text(), "FULL");
}

// The widget reads about every half second, not every frame: a change made just after a
// refresh shows about 0.49 s later.
TEST_F(WidgetTest, TheLivesRefreshAboutTwiceASecond) {
    LifeComponent& life = Life();
    Frames(10);
    const float before = life.nextTime;
    while (life.nextTime == before) {
        Frames(1);
    }
    lives_->UseLife(0, 0);
    int frames = 0;
    while (life.lifeTimer->text() == "FULL" && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 27);
    EXPECT_LE(frames, 31);
}

// A life already due but not yet granted (the lives service grants it at its next
// update) reads 00:00, never a negative time.
TEST_F(WidgetTest, ADueLifeNotYetGrantedReadsZero) {
    LifeComponent& life = Life();
    lives_->UseLife(0, 0);
    utc_->Advance(Runtime::TimeSpan::FromSeconds(lifeConfig_->GetRegenTimeInSeconds() + 5));
    life.Refresh();
    EXPECT_EQ(life.lifeTimer->text(), "00:00");
}

}  // namespace
