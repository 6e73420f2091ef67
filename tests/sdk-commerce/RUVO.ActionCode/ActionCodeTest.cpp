#include <gmock/gmock.h>
#include "ruvo_action_code.h"

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/ActionCode/API/ActionCode.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>

#include <cstdint>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vesk::RUVO::ActionCode::API::ActionCode;
using Vesk::RUVO::ActionCode::API::HandlerPtr;
using Vesk::RUVO::ActionCode::Data::ActionCodeInfo;
using Vesk::RUVO::ActionCode::Data::ActionCodeInfoList;
using Vesk::RUVO::ActionCode::Data::ActionCodeInfoListPtr;
using Vesk::RUVO::ActionCode::Data::ActionCodeInfoPtr;
using Vesk::RUVO::ActionCode::Data::ActionCodeResultCode;
using Vesk::RUVO::ActionCode::Data::Text;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;

// One module serves the whole test, and the current player is state inside its native instance.
// Codes created before a SetPlayer call therefore still exist after it and belong to the earlier
// player.
class ActionCodeTest : public ::testing::Test {
protected:
    void TearDown() override {
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
        // A slot taken from Handler() must have been filled by a module call by now, since each is
        // dereferenced. A handler that the test disposed itself is disposed a second time here.
        for (auto& handler : handlers_) {
            handler->Dispose();
        }
    }
    void* Instance() const { return reinterpret_cast<void*>(module_.NativeInstancePtr()); }
    void Drain() const { library.Get<void (*)(void*)>("ruvo_action_code_standin_drain")(Instance()); }
    void SetPlayer(std::int64_t id) const {
        library.Get<void (*)(void*, std::int64_t)>("ruvo_action_code_standin_set_player")(Instance(), id);
    }
    // Creates a code as the current player and answers it (null on failure).
    ActionCodeInfoPtr Create(const Text& type, ActionCodeResultCode* failure = nullptr) {
        ActionCodeInfoPtr created;
        // The callbacks write to a local and to the caller's variable by reference. Draining
        // before the return ensures that neither is written after it has gone out of scope.
        module_.CreateActionCode(type, Text("level-7"), [&](ActionCodeInfoPtr info) { created = std::move(info); },
                                 [&](ActionCodeResultCode code) {
                                     if (failure != nullptr) {
                                         *failure = code;
                                     }
                                 },
                                 Handler());
        Drain();
        return created;
    }
    // The reference points into the vector, so another call may invalidate it when the vector
    // grows. Tests that keep one take no further slot while they use it.
    HandlerPtr& Handler() { return handlers_.emplace_back(); }

    // Declared first, so the library is held before the module is constructed and until after the
    // module is destroyed.
    TestSupport::StandinLibrary library{"libruvo-action-code"};
    ActionCode module_{nullptr, nullptr, nullptr};
    std::vector<HandlerPtr> handlers_;

public:
    ~ActionCodeTest() override { module_.Dispose(); }
};

TEST_F(ActionCodeTest, ACreatedCodeIsSubmittedByAnotherPlayerAndCountsItsUses) {
    const ActionCodeInfoPtr code = Create(Text("gift"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->CreatorId, 1);
    EXPECT_EQ(code->EntityId, Text("level-7"));
    EXPECT_EQ(code->UsagesLeft, 3);
    EXPECT_GT(code->ExpirationTimestampMs, code->CreationTimestampMs);
    std::vector<std::string> answers;
    // Each call drains before it returns, so the answers line up with the order of the
    // submissions.
    const auto submit = [&] {
        module_.SubmitActionCode(code->ActionCodeId, [&](ActionCodeInfoPtr info) { answers.push_back(std::to_string(info->UsagesLeft)); },
                                 [&](ActionCodeResultCode r) { answers.push_back("failure " + std::to_string(static_cast<int>(r))); },
                                 Handler());
        Drain();
    };
    submit();  // one's own code
    SetPlayer(2);
    submit();
    submit();
    submit();
    submit();  // used up
    // Player 1 made the code and is refused with 1. Player 2 then takes the three uses, leaving 2,
    // 1 and 0, and the next attempt fails with 4.
    EXPECT_THAT(answers, ::testing::ElementsAre("failure 1", "2", "1", "0", "failure 4"));
}

TEST_F(ActionCodeTest, CreationFailsWithoutATypeAndPastThePlayersLimit) {
    // Starts as OK, so a failure callback that never ran would show up in the check below.
    ActionCodeResultCode failure = ActionCodeResultCode::RUVO_ACTION_CODE_RESULT_CODE_OK;
    EXPECT_EQ(Create(std::nullopt, &failure), nullptr);
    EXPECT_EQ(failure, ActionCodeResultCode::RUVO_ACTION_CODE_RESULT_CODE_INVALID_ACTION);
    // Five codes are the limit for one player. The attempt without a type does not count towards
    // it, as all five still succeed and only the next one is refused.
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(Create(Text("gift")), nullptr);
    }
    EXPECT_EQ(Create(Text("gift"), &failure), nullptr);
    EXPECT_EQ(failure, ActionCodeResultCode::RUVO_ACTION_CODE_RESULT_CODE_MAX_USER_CREATION_LIMIT_REACHED);
}

TEST_F(ActionCodeTest, InfoAndThePlayersInfosAnswerTheStoredCodes) {
    const ActionCodeInfoPtr first = Create(Text("gift"));
    const ActionCodeInfoPtr second = Create(Text("invite"));
    ActionCodeInfoPtr one;
    ActionCodeResultCode failure = ActionCodeResultCode::RUVO_ACTION_CODE_RESULT_CODE_OK;
    // The three requests are sent together and drained once; each writes to a local of its own, so
    // their answers cannot be confused.
    module_.RequestActionCodeInfo(second->ActionCodeId, [&](ActionCodeInfoPtr info) { one = std::move(info); },
                                  [](ActionCodeResultCode) {}, Handler());
    module_.RequestActionCodeInfo(Text("nope"), [](ActionCodeInfoPtr) {}, [&](ActionCodeResultCode r) { failure = r; }, Handler());
    ActionCodeInfoListPtr all;
    module_.RequestPlayerActionCodeInfos([&](ActionCodeInfoListPtr list) { all = std::move(list); }, [](ActionCodeResultCode) {},
                                         Handler());
    Drain();
    ASSERT_NE(one, nullptr);
    // The records are compared by content, not by pointer, and equal records must also give equal
    // hashes.
    EXPECT_EQ(*one, *second);
    EXPECT_EQ(one->GetHashCode(), second->GetHashCode());
    EXPECT_EQ(failure, ActionCodeResultCode::RUVO_ACTION_CODE_RESULT_CODE_INVALID_ACTION_CODE);
    ASSERT_NE(all, nullptr);
    // The list must hold the player's codes in the order in which they were created.
    ASSERT_EQ(all->ActionCodeInfos.size(), 2u);
    EXPECT_EQ(*all->ActionCodeInfos[0], *first);
    EXPECT_EQ(*all->ActionCodeInfos[1], *second);
}

// Each operation's pair of callbacks sits under its own ids, success then failure.
TEST_F(ActionCodeTest, EveryOperationRegistersItsOwnPairOfIds) {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    const auto idsOf = [&](const HandlerPtr& handler) {
        std::vector<std::int32_t> ids;
        // Four operations with two callbacks each use the ids 0 to 7, and a handler should hold
        // exactly two of them. The scan goes upwards, so the success id comes first in the pair.
        for (std::int32_t id = 0; id < 8; ++id) {
            if (NativeAllocationsManager::GetCallback(handler, id)) {
                ids.push_back(id);
            }
        }
        // A failed assertion leaves just this lambda and adds no pair, so the final comparison
        // then fails as well.
        ASSERT_EQ(ids.size(), 2u);
        pairs.emplace_back(ids[0], ids[1]);
    };
    TestSupport::SafeLogCapture quiet;
    module_.CreateActionCode(Text("t"), Text("e"), [](ActionCodeInfoPtr) {}, [](ActionCodeResultCode) {}, Handler());
    idsOf(handlers_.back());
    module_.SubmitActionCode(Text("x"), [](ActionCodeInfoPtr) {}, [](ActionCodeResultCode) {}, Handler());
    idsOf(handlers_.back());
    module_.RequestActionCodeInfo(Text("x"), [](ActionCodeInfoPtr) {}, [](ActionCodeResultCode) {}, Handler());
    idsOf(handlers_.back());
    module_.RequestPlayerActionCodeInfos([](ActionCodeInfoListPtr) {}, [](ActionCodeResultCode) {}, Handler());
    idsOf(handlers_.back());
    Drain();
    EXPECT_THAT(pairs, ::testing::ElementsAre(std::pair(0, 1), std::pair(2, 3), std::pair(4, 5), std::pair(6, 7)));
}

TEST_F(ActionCodeTest, NullRecordsArriveAsNullAndAFailureCodePassesUnchanged) {
    HandlerPtr& handler = Handler();
    std::vector<std::string> seen;
    module_.RequestPlayerActionCodeInfos([&](ActionCodeInfoListPtr list) { seen.push_back(list ? "list" : "null list"); },
                                         [&](ActionCodeResultCode r) { seen.push_back(std::to_string(static_cast<int>(r))); },
                                         handler);
    // Lets the library's own answer in first, which puts "list" ahead of the entries made by hand
    // below.
    Drain();
    // The handler's address is the user data by which a callback entry finds its callbacks, so
    // passing it here imitates a call from the library.
    void* const userData = reinterpret_cast<void*>(NativeAllocationsManager::GetAddress(handler));
    ActionCode::RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccess(nullptr, userData);
    ActionCode::RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailure(42, userData);
    // Even 0 goes to the failure callback as it is: the entry that was called decides the outcome,
    // not the code.
    ActionCode::RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailure(0, userData);
    EXPECT_THAT(seen, ::testing::ElementsAre("list", "null list", "42", "0"));
}

TEST_F(ActionCodeTest, ANegativeInfosCountTakesTheExceptionPath) {
    std::vector<std::string> failures;
    NativeAllocationsManager::SetCallbackExceptionExitHandler([&](std::exception_ptr error, const std::string& info) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            failures.push_back(info + ": " + e.what());
        }
    });
    HandlerPtr& handler = Handler();
    int calls = 0;
    module_.RequestPlayerActionCodeInfos([&](ActionCodeInfoListPtr) { ++calls; }, [](ActionCodeResultCode) {}, handler);
    Drain();
    // The infos pointer is null as well, so the length has to be refused before any element is
    // read.
    const Marshaling_C_API_ActionCodeInfoList list{nullptr, -1};
    ActionCode::RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccess(
        &list, reinterpret_cast<void*>(NativeAllocationsManager::GetAddress(handler)));
    // The one call is the regular answer drained above; the list with length -1 adds none.
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(failures, ::testing::ElementsAre("ActionCode.RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccess: Array "
                                                 "actionCodeInfos length is out of range. Length: -1, max length: 2147483647"));
}

TEST_F(ActionCodeTest, ACallbackAfterTheHandlerIsDisposedRunsNothing) {
    TestSupport::SafeLogCapture quiet;
    // The stand-in answers in order on one worker: an earlier request whose answer waits for
    // the test keeps this one's answer back until the handler is disposed.
    std::promise<void> release;
    // Shared, because both callbacks of the holding request keep a copy and whichever runs has to
    // wait on it.
    const std::shared_future<void> released = release.get_future().share();
    module_.RequestActionCodeInfo(Text("hold"), [released](ActionCodeInfoPtr) { released.wait(); },
                                  [released](ActionCodeResultCode) { released.wait(); }, Handler());
    HandlerPtr& handler = Handler();
    int calls = 0;
    module_.RequestActionCodeInfo(Text("x"), [&](ActionCodeInfoPtr) { ++calls; }, [&](ActionCodeResultCode) { ++calls; }, handler);
    // Happens while the worker is still held back, so the answer to this request is certain to
    // come after the disposal.
    handler->Dispose();
    // Must come before the drain, which would otherwise wait for a worker that is itself waiting
    // for this promise.
    release.set_value();
    Drain();
    EXPECT_EQ(calls, 0);
}

TEST(ActionCodeRecords, EqualityKeepsNullStringsApart) {
    const ActionCodeInfo a(Text("id"), 1, std::nullopt, Text("t"), 2, 3, 4);
    const ActionCodeInfo b(Text("id"), 1, std::nullopt, Text("t"), 2, 3, 4);
    // Differs from a in the third argument alone, a string in place of null, and that has to be
    // enough to make the records unequal.
    const ActionCodeInfo c(Text("id"), 1, Text(""), Text("t"), 2, 3, 4);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_NE(a, c);
    // A list without records must hash to exactly 2, not 0.
    EXPECT_EQ(ActionCodeInfoList().GetHashCode(), 2);
}

TEST(ActionCodeRecords, AListOfThreeIsReadInArrayOrder) {
    // The creator ids and the last fields both run 1, 2, 3, so a record read from the wrong place
    // would show. The outer two have null strings, which must not disturb the full one between
    // them.
    Marshaling_C_API_ActionCodeInfo infos[3] = {{"a", 1, nullptr, nullptr, 0, 0, 1},
                                               {"b", 2, "e", "t", 5, 6, 2},
                                               {nullptr, 3, nullptr, nullptr, 0, 0, 3}};
    // Holds only a pointer to the array above, which therefore has to stay alive until the list
    // has been read.
    const Marshaling_C_API_ActionCodeInfoList native{infos, 3};
    const ActionCodeInfoList list = ActionCodeInfoList::MarshalingReader::GetInstanceFromNative(native);
    ASSERT_EQ(list.ActionCodeInfos.size(), 3u);
    EXPECT_EQ(*list.ActionCodeInfos[1], ActionCodeInfo(Text("b"), 2, Text("e"), Text("t"), 5, 6, 2));
    EXPECT_EQ(list.ActionCodeInfos[2]->ActionCodeId, std::nullopt);
    EXPECT_EQ(list.ActionCodeInfos[2]->UsagesLeft, 3);
}

TEST(ActionCodeModule, ANullInstanceThrowsTheModulesText) {
    TestSupport::StandinLibrary library{"libruvo-action-code"};
    // Set before the first construction in this test. The fixture is not used, as its own module
    // would already have been built by the time the body ran.
    library.Get<void (*)()>("ruvo_action_code_standin_fail_next_instantiate")();
    try {
        ActionCode module(nullptr, nullptr, nullptr);
        FAIL() << "constructed";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate ActionCode Module.");
    }
}

}  // namespace
