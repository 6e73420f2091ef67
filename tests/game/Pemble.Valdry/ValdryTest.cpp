// The tick actor framework: actor ids, tag masks, byte4 arithmetic, tiles, the scheduler.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Debug.hpp"
#include "Valdry/Actor.hpp"
#include "Valdry/Byte4.hpp"
#include "Valdry/EventScheduler.hpp"
#include "Valdry/TagGroup.hpp"
#include "Valdry/Tile.hpp"

namespace {

using namespace Valdry;

// Listens to the engine's log for as long as it lives. A test declares one before the code under
// test, so it catches the lines that code logs, and its destructor takes the handler off again
// even when an ASSERT ends the test early.
class LogLines {
public:
    LogLines() {
        Engine::Debug::SetConsoleOutput(false);
        Engine::Debug::logMessageReceivedThreaded.Add(handler_);
    }
    ~LogLines() {
        Engine::Debug::logMessageReceivedThreaded.Remove(handler_);
        Engine::Debug::SetConsoleOutput(true);
    }
    std::vector<std::string> lines;

private:
    using Handler = Runtime::Event<const std::string&, const std::string&, Engine::LogType>::Handler;
    // Add and Remove are both given this one handler. It is bound to this object's address, so a
    // copied LogLines would carry a handler that still writes to the original's lines.
    Handler handler_ = Handler::Bind<&LogLines::OnLog>(this);
    void OnLog(const std::string& line, const std::string&, Engine::LogType) { lines.push_back(line); }
};

// The id counter is shared by the whole process, and tests run earlier may have moved it, so the
// expectations are relative to the next id read here and not to a fixed number.
TEST(ActorTest, IdsRiseByOneWhateverTheTypeAndAreNeverReused) {
    const std::int32_t next = Actor::PeekNextId();
    const Actor first(1, 0x31000);
    const Actor second(7, 0x32000);
    EXPECT_EQ(first.id(), next);
    EXPECT_EQ(second.id(), next + 1);
    EXPECT_EQ(second.type(), 7);
    EXPECT_EQ(second.tag(), 0x32000);
    {
        // This actor takes next + 2 and is destroyed at the end of the block. The temporary
        // created afterwards must get next + 3, which shows that a freed id does not come back.
        const Actor gone(1, 1);
        (void)gone;
    }
    EXPECT_EQ(Actor(1, 1).id(), next + 3);
}

struct TagCase {
    std::int32_t tag;
    std::int32_t other;
    std::int32_t mask;
    bool expected;
};
class TagEqualsTest : public ::testing::TestWithParam<TagCase> {};
// The second operand is compared as it stands, so it must already have its low digits cleared.
// Under GROUP, 0x31005 becomes 0x31000 and equals 0x31000, but swapping the two fails because
// 0x31005 keeps its final 5.
TEST_P(TagEqualsTest, MasksOnlyTheFirstOperand) {
    const TagCase c = GetParam();
    EXPECT_EQ(TagExtensions::TagEquals(c.tag, c.other, c.mask), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, TagEqualsTest,
                         ::testing::Values(TagCase{0x31005, 0x31000, QueryMask::GROUP, true},
                                           TagCase{0x31005, 0x31000, QueryMask::TAG, false},
                                           TagCase{0x32001, 0x31000, QueryMask::GROUP, false},
                                           TagCase{0x31000, 0x31005, QueryMask::GROUP, false},
                                           TagCase{0x31005, 0x30000, QueryMask::NAMESPACE, true}));

TEST(Byte4Test, ArithmeticWrapsPerComponentAndDivisionByZeroGivesZero) {
    EXPECT_TRUE((byte4::left() + byte4::right()).Equals(byte4::zero()));
    // 250 + 10 is 260, which wraps to 4, while the zero components simply become 10.
    EXPECT_TRUE((byte4(250, 0, 0, 0) + 10).Equals(byte4(4, 10, 10, 10)));
    EXPECT_TRUE((byte4(7, 0, 0, 0) / 0).Equals(byte4::zero()));
    // The division works on the unsigned value and wraps afterwards: 200 / -2 is -100, stored as
    // 156. Reading 200 as a signed byte, -56, would give 28 instead. 9 / -2 truncates towards zero
    // to -4.
    EXPECT_TRUE((byte4(200, 9, 0, 0) / -2).Equals(byte4(-100, -4, 0, 0)));
    EXPECT_TRUE((byte4(1, 2, 3, 4) - byte4(2, 2, 2, 2)).Equals(byte4(255, 0, 1, 2)));
    EXPECT_TRUE(byte4(300, -1, 256, 7).Equals(byte4(44, 255, 0, 7)));
    // Floats lose their fraction before they wrap: -1.7 becomes -1 and then 255, and 257.9 becomes
    // 257 and then 1. Rounding down would turn -1.7 into 254.
    EXPECT_TRUE(byte4(glm::vec3(-1.7f, 257.9f, 3.2f), 9).Equals(byte4(255, 1, 3, 9)));
}

TEST(Byte4Test, ComparesUnsignedValuesPerComponent) {
    // The first component tells the two readings apart: as a signed byte 255 would be -1 and so
    // less than 1.
    const bool4 less = byte4(255, 0, 3, 3) < byte4(1, 1, 3, 4);
    EXPECT_EQ(less, (bool4{false, true, false, true}));
    EXPECT_EQ(byte4(1, 2, 3, 4) == 2, (bool4{false, true, false, false}));
}

TEST(Byte4Test, HashAndText) {
    const byte4 p(1, 2, 3, 4);
    // Unsigned arithmetic keeps any overflow well defined. Multiplication binds tighter than ^, so
    // the steps run 397 ^ 2 = 399, 158403 ^ 3 = 158400 and 62884800 ^ 4 = 62884804.
    const std::uint32_t expected = ((((1u * 397u) ^ 2u) * 397u ^ 3u) * 397u) ^ 4u;
    EXPECT_EQ(p.GetHashCode(), static_cast<std::int32_t>(expected));
    EXPECT_EQ(byte4::invalid().ToString(), "(255,255,255,255)");
}

// Both lookups run on the same tile with two layers filled, so only their order of preference can
// explain the different answers. The pointers are compared, not the tags.
TEST(TileTest, AnyPiecePrefersTopWhileAnyActorPrefersMain) {
    Tile tile(2, 3);
    auto main = std::make_shared<Piece>(1, 10);
    auto top = std::make_shared<Piece>(1, 11);
    top->SetLayer(Piece::Layer::Top);
    tile.AddPiece(main);
    tile.AddPiece(top);
    Tile::PiecePtr piece;
    ASSERT_TRUE(tile.TryGetAnyPiece(piece));
    EXPECT_EQ(piece, top);
    Tile::ActorPtr actor;
    ASSERT_TRUE(tile.TryGetActor(actor));
    EXPECT_EQ(actor, main);
}

TEST(TileTest, RemovingAnActorEmptiesEveryLayerItHolds) {
    LogLines log;
    Tile tile(0, 0);
    auto actor = std::make_shared<Actor>(1, 5);
    tile.AddActor(actor, Piece::Layer::Main);
    // One actor fills two layers, and a single RemoveActor call must clear both. The second call
    // then finds nothing, returns false and logs the only line expected, so the successful removal
    // has to stay silent.
    tile.AddActor(actor, Piece::Layer::Bot);
    EXPECT_TRUE(tile.RemoveActor(*actor));
    EXPECT_TRUE(tile.IsEmpty());
    EXPECT_FALSE(tile.RemoveActor(*actor));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Can't remove actor at (0, 0) , actor not found!"}));
}

TEST(TileTest, MisuseIsLoggedAndLeavesTheTileAsItWas) {
    LogLines log;
    Tile tile(4, 5);
    auto first = std::make_shared<Actor>(1, 20);
    auto second = std::make_shared<Actor>(1, 21);
    tile.AddActor(first, Piece::Layer::Top);
    tile.AddActor(second, Piece::Layer::Top);
    tile.RemoveActor(Piece::Layer::Bot);
    EXPECT_EQ(tile.GetActor(Piece::Layer::Top), first);
    ASSERT_EQ(log.lines.size(), 2u);
    // The rejected actor's id and tag come first, then those of the actor holding the layer. The
    // ids are built at run time because the counter depends on earlier tests, while the tags are
    // the fixed 21 and 20.
    EXPECT_EQ(log.lines[0], "Can't add actor " + std::to_string(second->id()) + " 21 at (4, 5) to occupied layer! " +
                                std::to_string(first->id()) + " 20");
    EXPECT_EQ(log.lines[1], "Can't remove actor at (4, 5) from unoccupied layer!");
}

// A fixed event for the scheduler tests. Its actor_ stays null, which is why the tag and id are
// blank in the failure message expected further down.
struct Event final : IGameEvent {
    Event(std::int32_t action, std::int32_t tick, std::int32_t endTick = 0, byte4 pos = {})
        : action_(action), tick_(tick), endTick_(endTick), pos_(pos) {}
    std::int32_t Action() const override { return action_; }
    std::int32_t Tick() const override { return tick_; }
    // The interface returns a reference, so the pointer has to be a member; a local one would
    // dangle.
    const std::shared_ptr<Actor>& GetActor() const override { return actor_; }
    byte4 Pos() const override { return pos_; }
    std::int32_t EndTick() const override { return endTick_; }
    std::int32_t Payload() const override { return 0; }
    std::int32_t action_, tick_, endTick_;
    byte4 pos_;
    std::shared_ptr<Actor> actor_;
};

// Events are visited in the order added, here ticks 5, 3, 5. Update(4) stops at the first one,
// still ahead, so the index stays 0. Update(5) fires the first, passes over the overdue one and
// fires the third, leaving the index at 3. Update(3) then has nothing left to visit, though the
// events themselves stay stored.
TEST(EventSchedulerTest, FiresOnlyAtTheExactTickAndMovesPastFiredEvents) {
    EventScheduler scheduler;
    std::vector<std::int32_t> fired;
    const auto handler = Runtime::Event<const IGameEvent&>::Handler(
        [&fired](const IGameEvent& e) { fired.push_back(e.Action()); });
    scheduler.OnGameEvent += handler;
    scheduler.Add(std::make_shared<Event>(1, 5));
    scheduler.Add(std::make_shared<Event>(2, 3));
    scheduler.Add(std::make_shared<Event>(3, 5));
    scheduler.Update(4);
    EXPECT_EQ(scheduler.gameEventIndex(), 0);
    scheduler.Update(5);
    EXPECT_EQ(fired, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(scheduler.gameEventIndex(), 3);
    scheduler.Update(3);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_TRUE(scheduler.HasEvents());
}

TEST(EventSchedulerTest, AFailingSubscriberIsLoggedAndPassedOn) {
    LogLines log;
    EventScheduler scheduler;
    scheduler.OnGameEvent += Runtime::Event<const IGameEvent&>::Handler(
        [](const IGameEvent&) { throw std::runtime_error("boom"); });
    scheduler.Add(std::make_shared<Event>(4, 1, 0, byte4(1, 2, 3, 4)));
    // The exception must reach the caller of Update as well as the log, so the scheduler has to
    // write its line before letting it go on.
    EXPECT_THROW(scheduler.Update(1), std::runtime_error);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "GameEvent failed. 4, tick: 1, tag: , id: , pos: (1,2,3,4), payload: 0 exception:\nboom");
}

// No Update runs here, so the queries do not depend on firing. The two events span ticks 2 to 6
// and 8 to 9: tick 5 falls in the first, tick 7 in the gap between them. Without a tick, the first
// match added wins, the one at tick 2.
TEST(EventSchedulerTest, QueriesScanFromTheStart) {
    EventScheduler scheduler;
    scheduler.Add(std::make_shared<Event>(9, 2, 6, byte4(1, 1, 0, 0)));
    scheduler.Add(std::make_shared<Event>(9, 8, 9, byte4(1, 1, 0, 0)));
    EXPECT_TRUE(scheduler.TryGetGameEventDuringTick(9, byte4(1, 1, 0, 0), 5));
    EXPECT_EQ(scheduler.TryGetGameEventDuringTick(9, byte4(1, 1, 0, 0), 7), nullptr);
    EXPECT_EQ(scheduler.TryGetGameEvent(9, byte4(1, 1, 0, 0))->Tick(), 2);
    scheduler.Clear();
    EXPECT_FALSE(scheduler.HasEvents());
}

}  // namespace
