/*
 * Checks an inventory view that reports the real balance minus amounts held back by several
 * sources, and the builder for transaction contexts. The fixture stocks a real provider with 120
 * coins, puts the view on top and records what it publishes on the bus. Tests then change either
 * the held-back amounts or the real balance and compare the reported numbers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Pemble/Shared/Services/Inventory/InventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryStorage.hpp"
#include "Pemble/Shared/Services/Inventory/MimicInventory.hpp"
#include "SaveFileFixture.hpp"
#include "Vesk/Constants/QuorrelItems.hpp"

using namespace Pemble::Shared;
using Vesk::Constants::QuorrelItemType;
using Item = InventoryItem<QuorrelItemType>;
using MimicEvent = MimicInventoryUpdatedEvent<QuorrelItemType>;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

constexpr QuorrelItemType Coins = QuorrelItemType::QuorrelCurrency;
constexpr QuorrelItemType OneLife = QuorrelItemType::QuorrelOneLife;

class MimicInventoryTest : public StateTest::SaveFileFixture {
protected:
    void SetUp() override {
        SaveFileFixture::SetUp();
        provider = std::make_shared<InventoryProvider<QuorrelItemType>>(
            std::make_shared<InventoryStorage<QuorrelItemType>>(persister), bus);
        // Stocked before the view exists and before the test subscribes, so this change never
        // shows up in published.
        provider->UpdateItem(Item(Coins, 120), nullptr);
        mimic = std::make_unique<MimicInventory<QuorrelItemType>>(provider, bus);
        bus->Subscribe<MimicEvent>(EventDelegate<MimicEvent>(
            [this](const MimicEvent& e) { published.emplace_back(static_cast<int>(e.itemType), e.amount); }));
    }

    std::shared_ptr<InventoryProvider<QuorrelItemType>> provider;
    // Owned through a pointer so that a test can destroy the view while provider and bus live on.
    std::unique_ptr<MimicInventory<QuorrelItemType>> mimic;
    std::vector<std::pair<int, std::int32_t>> published;
};

}  // namespace

TEST_F(MimicInventoryTest, HoldingBackAndReleasingPublishesTheReportedBalance) {
    EXPECT_EQ(mimic->Get(Coins), 120);
    mimic->ApplyDelta(MimicInventorySource::Gameplay, Coins, 20);
    EXPECT_EQ(mimic->GetDelta(MimicInventorySource::Gameplay, Coins), 20);
    mimic->ApplyDelta(MimicInventorySource::Gameplay, Coins, -20);
    // Holding back 20 of 120 reports 100, and giving the 20 back reports 120. The first number of
    // each pair is the numeric value of Coins.
    EXPECT_THAT(published, ElementsAre(Pair(112001, 100), Pair(112001, 120)));
}

TEST_F(MimicInventoryTest, SourceAndTotalAreClampedIndependently) {
    mimic->ApplyDelta(MimicInventorySource::Gameplay, Coins, 20);
    // Meta holds nothing, so its own amount stays at 0 instead of going to -5. The total still
    // takes the -5 and falls from 20 to 15, so the total need not equal the sum of the sources.
    mimic->ApplyDelta(MimicInventorySource::Meta, Coins, -5);
    EXPECT_EQ(mimic->GetDelta(MimicInventorySource::Meta, Coins), 0);
    EXPECT_EQ(mimic->GetDelta(MimicInventorySource::Gameplay, Coins), 20);
    EXPECT_EQ(mimic->Get(Coins), 105);  // total 15

    published.clear();
    // Taking 70 from a total of 15 stops at 0, so the full 120 is reported again.
    mimic->ApplyDelta(MimicInventorySource::Task, Coins, -70);
    EXPECT_EQ(mimic->GetDelta(MimicInventorySource::Task, Coins), 0);
    EXPECT_THAT(published, ElementsAre(Pair(112001, 120)));
}

TEST_F(MimicInventoryTest, ARealChangeIsPublishedWithWhatIsHeldBack) {
    mimic->ApplyDelta(MimicInventorySource::Gameplay, Coins, 20);
    published.clear();
    // The real balance rises to 140, and with 20 still held back the view reports 120, not the raw
    // balance.
    provider->ApplyDelta(Item(Coins, 20), nullptr);
    EXPECT_THAT(published, ElementsAre(Pair(112001, 120)));
}

TEST_F(MimicInventoryTest, ClearPublishesNothingAndForgetsWhatWasHeldBack) {
    mimic->ApplyDelta(MimicInventorySource::Gameplay, Coins, 20);
    published.clear();
    // No event follows, so a listener that kept the last published 100 has to ask with Get to
    // learn of the 120.
    mimic->Clear();
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(mimic->Get(Coins), 120);
}

// A missing item counts as 0, and the reported balance is not cut off at zero: 0 minus 3 gives -3.
TEST_F(MimicInventoryTest, ATypeNeverStoredReportsZeroMinusWhatIsHeldBack) {
    mimic->ApplyDelta(MimicInventorySource::Project, OneLife, 3);
    EXPECT_EQ(mimic->Get(OneLife), -3);
}

// The bus must not call a mirror that is gone.
TEST_F(MimicInventoryTest, ADestroyedMirrorNoLongerListens) {
    mimic.reset();
    // The test's own subscription is still active, so an empty list means that no view answered
    // this change.
    provider->ApplyDelta(Item(Coins, 1), nullptr);
    EXPECT_TRUE(published.empty());
}

// The feature defaults to -1 while the other numbers default to 0, and texts start out absent
// rather than empty.
TEST(ItemTransactionContextTest, ANewBuilderBuildsTheDefaults) {
    const ItemTransactionContextPtr context = ItemTransactionContext::Builder().Build();
    EXPECT_EQ(context->feature, -1);
    EXPECT_EQ(context->gameRoundId, 0);
    EXPECT_EQ(context->durationSeconds, 0);
    EXPECT_FALSE(context->txnRef.has_value());
    EXPECT_FALSE(context->featureDetails.has_value());
    EXPECT_FALSE(context->progression.has_value());
    EXPECT_FALSE(context->details.has_value());
}

TEST(ItemTransactionContextTest, NewBuilderCopiesAllSevenValuesAndBuiltContextsStayAsBuilt) {
    ItemTransactionContext::Builder builder;
    // Each value differs from its default, so one lost in the copy would show up below.
    builder.TxnRef("ref").GameRoundId(42).GameFeature(3).FeatureDetails("fd").Progression("7").Details("d").DurationSeconds(9);
    const ItemTransactionContextPtr first = builder.Build();
    // The builder stays usable after Build; changing it must not reach into the context already
    // handed out.
    builder.GameRoundId(43);
    EXPECT_EQ(first->gameRoundId, 42);

    const ItemTransactionContextPtr copy = first->NewBuilder().Build();
    // Compares the pointers: the copy has to be a separate object, even with equal values.
    EXPECT_NE(copy, first);
    EXPECT_EQ(copy->txnRef, "ref");
    EXPECT_EQ(copy->gameRoundId, 42);
    EXPECT_EQ(copy->feature, 3);
    EXPECT_EQ(copy->featureDetails, "fd");
    EXPECT_EQ(copy->progression, "7");
    EXPECT_EQ(copy->details, "d");
    EXPECT_EQ(copy->durationSeconds, 9);
}
