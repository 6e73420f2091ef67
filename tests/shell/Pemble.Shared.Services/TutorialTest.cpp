/*
 * Tests a tutorial service, the definitions it chooses from and the store of completed ids, with
 * in-memory fakes for the service and real save files for the store. A definition's factory makes
 * a StepTutorial, whose coroutine the service advances once on entering the tutorial state and
 * then once per call of FrameTicks::Frame. Factories and tutorials write to one static journal, so
 * a test can compare creation, steps and disposal as a single ordered list. The service fixture
 * empties that journal in SetUp, since entries would otherwise carry over from one test to the
 * next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Routine.hpp"
#include "Pemble/Shared/Tutorial/Definitions/TutorialDefinition.hpp"
#include "Pemble/Shared/Tutorial/TutorialPersistance.hpp"
#include "Pemble/Shared/Tutorial/TutorialService.hpp"
#include "Runtime/Exceptions.hpp"
#include "SaveFileFixture.hpp"

using Pemble::Shared::TutorialService;
using Pemble::Tutorials::ITutorial;
using Pemble::Tutorials::ITutorialDefinition;
using Pemble::Tutorials::TutorialDefinition;
using Vesk::Pemble::Shared::Tutorial::ITutorialPersistance;
using Vesk::Pemble::Shared::Tutorial::TutorialPersistance;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Built on first use and returned by reference, so callers append to, read and clear the same
// list.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A tutorial of `steps` frames; with `fails` its routine throws after the first step.
class StepTutorial final : public ITutorial {
public:
    StepTutorial(std::string id, const int steps, const bool fails = false) : id_(std::move(id)), steps_(steps), fails_(fails) {}

    std::optional<std::string> TutorialId() const override { return id_; }
    // Each call makes a new coroutine, so steps count from 1 again. The coroutine reads the
    // members through this object, which must therefore stay alive for as long as the routine is
    // advanced.
    Vesk::Pemble::Shared::EnumeratorPtr Flow() override { return std::make_shared<Engine::Routine>(Run()); }
    void Dispose() override { Journal().push_back(id_ + ".Dispose"); }

private:
    // The yield follows the journal entry, so n steps take n + 1 advances: with steps_ = 3, three
    // advances write step1 to step3 and the fourth leaves the loop and ends the routine. With
    // steps_ = 0 the first advance ends it and nothing is written.
    Engine::Routine Run() {
        for (int step = 1; step <= steps_; ++step) {
            Journal().push_back(id_ + ".step" + std::to_string(step));
            // Tested after the entry is written, so a failing tutorial still leaves its step1 in
            // the journal.
            if (fails_) {
                throw std::runtime_error("tutorial broke");
            }
            co_yield nullptr;
        }
    }

    std::string id_;
    int steps_;
    bool fails_;
};

// The per-frame tick source: handlers in order, one call per frame.
class FrameTicks final : public Vesk::Shared::EngineCommon::IEngineProxy {
public:
    void AddUpdateTicked(const Vesk::Shared::EngineCommon::TickHandler& handler) override { update.push_back(handler); }
    // Removes the last handler equal to the given one, and does nothing if there is none. With
    // handlers h, g, h it is the third that goes and the first h stays subscribed.
    void RemoveUpdateTicked(const Vesk::Shared::EngineCommon::TickHandler& handler) override {
        const auto found = std::find(update.rbegin(), update.rend(), handler);
        // A reverse iterator's base() points one element further on, so it is stepped once first;
        // erasing found.base() would hit the neighbour or end().
        if (found != update.rend()) {
            update.erase(std::next(found).base());
        }
    }
    void AddLateUpdateTicked(const Vesk::Shared::EngineCommon::TickHandler&) override {}
    void RemoveLateUpdateTicked(const Vesk::Shared::EngineCommon::TickHandler&) override {}
    void AddFixedUpdateTicked(const Vesk::Shared::EngineCommon::TickHandler&) override {}
    void RemoveFixedUpdateTicked(const Vesk::Shared::EngineCommon::TickHandler&) override {}

    void Frame() {
        // Iterates over a copy, because a handler may subscribe or unsubscribe during its call and
        // that would invalidate iterators into update. A handler removed in mid-frame is still
        // called for that frame.
        const auto handlers = update;
        for (const auto& handler : handlers) {
            handler(1.0f / 60.0f);
        }
    }

    // Public so that tests can count the subscriptions directly.
    std::vector<Vesk::Shared::EngineCommon::TickHandler> update;
};

// Completed ids, and every question asked.
class AskedPersistance final : public ITutorialPersistance {
public:
    // Notes the question before answering it, so asked holds the ids in query order, repeats
    // included.
    bool HasFinishedTutorial(const std::string& id) const override {
        asked.push_back(id);
        return finished.count(id) != 0;
    }
    void MarkTutorialAsFinished(const std::string& id) override { finished.insert(id); }

    std::set<std::string> finished;
    // Mutable because the query that fills it is const in the interface.
    mutable std::vector<std::string> asked;
};

// Builds a definition with a fixed answer to whether it is due and no tutorial it must run after.
// The factory writes its entry before making the tutorial, so "Instantiate" in the journal shows
// that the service really called it, not just that it looked at the definition.
std::shared_ptr<ITutorialDefinition> Definition(const std::string& id, const bool due, const int steps = 2,
                                                const bool fails = false) {
    return std::make_shared<TutorialDefinition<StepTutorial>>(
        id, std::nullopt, [due](const ITutorialDefinition&) { return due; },
        [steps, fails](const ITutorialDefinition& definition) {
            Journal().push_back(definition.TutorialId() + ".Instantiate");
            return std::make_shared<StepTutorial>(definition.TutorialId(), steps, fails);
        },
        false);
}

class TutorialServiceTest : public StateTest::SaveFileFixture {
protected:
    void SetUp() override {
        SaveFileFixture::SetUp();
        Journal().clear();
    }

    // Declared before service, because members are initialised in declaration order and the
    // service is constructed from these two pointers.
    std::shared_ptr<AskedPersistance> persistance = std::make_shared<AskedPersistance>();
    std::shared_ptr<FrameTicks> ticks = std::make_shared<FrameTicks>();
    TutorialService service{persistance, ticks};
};

}  // namespace

// Covers two ways of having nothing to run: no definitions configured at all, and a due tutorial
// while the service is disabled. The empty journal shows that the factory was not even called.
TEST_F(TutorialServiceTest, WithNothingDueTheStateEndsWithinEnter) {
    service.EnterTutorialState();
    EXPECT_FALSE(service.IsAnyTutorialRunning());

    service.Configure({Definition("a", true)});
    service.Disable();
    service.EnterTutorialState();
    EXPECT_FALSE(service.IsAnyTutorialRunning());
    EXPECT_THAT(Journal(), IsEmpty());
}

// A is not due, so the store is not asked about it. B is due but finished, so the search goes on
// to C, which is due and unfinished and starts at once: its first step is written before
// EnterTutorialState returns.
TEST_F(TutorialServiceTest, TheFirstDueUnfinishedTutorialRunsAndFinishedOnesAreAskedAboutOnlyWhenDue) {
    persistance->finished = {"B"};
    service.Configure({Definition("A", false), Definition("B", true), Definition("C", true)});

    service.EnterTutorialState();

    EXPECT_TRUE(service.IsAnyTutorialRunning());
    EXPECT_THAT(persistance->asked, ElementsAre("B", "C"));
    EXPECT_THAT(Journal(), ElementsAre("C.Instantiate", "C.step1"));
}

// Entering writes step1, and the first two frames write step2 and step3. The third frame resumes
// after the last yield, finds no step left and so ends and disposes the tutorial.
TEST_F(TutorialServiceTest, ATutorialRunsOneStepPerFrameAndIsDisposedWhenItEnds) {
    service.Configure({Definition("intro", true, 3)});
    service.EnterTutorialState();
    ticks->Frame();
    ticks->Frame();
    EXPECT_TRUE(service.IsAnyTutorialRunning());
    ticks->Frame();

    EXPECT_FALSE(service.IsAnyTutorialRunning());
    EXPECT_THAT(Journal(), ElementsAre("intro.Instantiate", "intro.step1", "intro.step2", "intro.step3", "intro.Dispose"));
    ticks->Frame();  // a finished runner is still ticked, and does nothing
    // Still the five entries checked above, so the extra frame neither added a step nor disposed a
    // second time.
    EXPECT_EQ(Journal().size(), 5u);
}

// With zero steps the routine ends on its first advance, which happens inside EnterTutorialState,
// so no frame is needed for the disposal.
TEST_F(TutorialServiceTest, ATutorialWithoutStepsIsDisposedBeforeEnterReturns) {
    service.Configure({Definition("quick", true, 0)});
    service.EnterTutorialState();
    EXPECT_FALSE(service.IsAnyTutorialRunning());
    EXPECT_THAT(Journal(), ElementsAre("quick.Instantiate", "quick.Dispose"));
}

// The tutorial has five steps, so it is still running at the second entry. One exit must be enough
// to leave no handler behind.
TEST_F(TutorialServiceTest, EnteringTwiceSubscribesTheFrameHandlerOnce) {
    service.Configure({Definition("intro", true, 5)});
    service.EnterTutorialState();
    service.EnterTutorialState();
    EXPECT_EQ(ticks->update.size(), 1u);
    service.ExitTutorialState();
    EXPECT_TRUE(ticks->update.empty());
}

TEST_F(TutorialServiceTest, ExitInMidTutorialDisposesItAndStopsTheTicks) {
    service.Configure({Definition("intro", true, 5)});
    service.EnterTutorialState();
    service.ExitTutorialState();
    // This frame would write step2 if the exit had left the handler subscribed.
    ticks->Frame();
    EXPECT_THAT(Journal(), ElementsAre("intro.Instantiate", "intro.step1", "intro.Dispose"));
    EXPECT_TRUE(ticks->update.empty());
}

// The exception ends up in the log and does not reach the caller of EnterTutorialState. The
// tutorial still counts as running afterwards, and the journal stays without a Dispose entry even
// after the exit.
TEST_F(TutorialServiceTest, AFailingTutorialIsLoggedAndLeftCurrentWithoutDisposal) {
    service.Configure({Definition("broken", true, 3, true)});
    service.EnterTutorialState();
    EXPECT_TRUE(Logged("tutorial broke"));
    EXPECT_TRUE(service.IsAnyTutorialRunning());
    service.ExitTutorialState();
    EXPECT_THAT(Journal(), ElementsAre("broken.Instantiate", "broken.step1"));
}

// The fixture's own service shares these ticks but is not entered here, so the list being empty
// also shows that constructing a service does not subscribe it.
TEST_F(TutorialServiceTest, DestroyingTheServiceRemovesItsFrameHandler) {
    auto owned = std::make_unique<TutorialService>(persistance, ticks);
    owned->EnterTutorialState();
    owned.reset();
    EXPECT_TRUE(ticks->update.empty());
}

namespace {

// Due and Make supply valid functions, so each refusal below has exactly one bad argument.
auto Due() {
    return [](const ITutorialDefinition&) { return true; };
}
auto Make() {
    return [](const ITutorialDefinition&) { return std::make_shared<StepTutorial>("x", 1); };
}

}  // namespace

// Each refusal is recognised by its exception type and by the parameter it names. FAIL after a
// constructor call is reached only if nothing was thrown, and it ends the test there.
TEST(TutorialDefinitionTest, AMissingOrBlankIdAndMissingFunctionsAreRefused) {
    using Def = TutorialDefinition<StepTutorial>;
    try {
        Def(std::nullopt, std::nullopt, Due(), Make(), false);
        FAIL();
    } catch (const Runtime::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "tutorialId");
    }
    // Whitespace counts as empty: both ids must give the same message.
    for (const char* blank : {"", " \t "}) {
        try {
            Def(std::string(blank), std::nullopt, Due(), Make(), false);
            FAIL();
        } catch (const Runtime::ArgumentNullException&) {
            // Handlers are tried in order, so this one stands before the more general type;
            // otherwise a null exception derived from it could pass as the expected one.
            FAIL() << "an empty id is not a missing one";
        } catch (const Runtime::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "tutorialId");
            EXPECT_STREQ(e.what(), "Argument tutorialId was empty.");
        }
    }
    try {
        Def(std::string("a"), std::nullopt, nullptr, Make(), false);
        FAIL();
    } catch (const Runtime::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "shouldRunFunction");
    }
    try {
        Def(std::string("a"), std::nullopt, Due(), nullptr, false);
        FAIL();
    } catch (const Runtime::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "factoryFunction");
    }
    const Def accepted(std::string("a"), std::nullopt, Due(), Make(), true);
    EXPECT_FALSE(accepted.RunAfterTutorial().has_value());
    EXPECT_TRUE(accepted.IsContextual());
    EXPECT_EQ(accepted.TutorialType(), typeid(StepTutorial));
}

namespace {

constexpr const char* TutorialFile = "_tutorial.json";

class TutorialPersistanceTest : public StateTest::SaveFileFixture {};

}  // namespace

// Deleting the file between calls makes a write visible: had marking the known id saved again, the
// file would be back. The list in memory still knows the id although the file is gone.
TEST_F(TutorialPersistanceTest, ANewIdIsAppendedAndWrittenAndAKnownOneWritesNothing) {
    TutorialPersistance persistance(persister);
    EXPECT_FALSE(std::filesystem::exists(SavePath(TutorialFile)));
    persistance.MarkTutorialAsFinished("intro");
    persistance.MarkTutorialAsFinished("Intro");  // letter case counts
    EXPECT_EQ(ReadSave(TutorialFile), "{\"CompletedTutorials\":[\"intro\",\"Intro\"]}\n");

    std::filesystem::remove(SavePath(TutorialFile));
    persistance.MarkTutorialAsFinished("intro");
    EXPECT_FALSE(std::filesystem::exists(SavePath(TutorialFile)));
}

TEST_F(TutorialPersistanceTest, CompletedTutorialsSurviveARestart) {
    TutorialPersistance(persister).MarkTutorialAsFinished("intro");
    // A new persister makes the second store rely on what was written to disk, not on data the old
    // one may still hold.
    NewPersister();
    const TutorialPersistance persistance(persister);
    EXPECT_TRUE(persistance.HasFinishedTutorial("intro"));
    EXPECT_FALSE(persistance.HasFinishedTutorial("INTRO"));
}

// A null list counts as no completed tutorials and the file is left in place. A list holding a
// number is unreadable: the answer is again "not finished", but one copy is kept aside and the
// failure is logged.
TEST_F(TutorialPersistanceTest, AFileWithoutTheListReadsAsEmptyAndABadOneIsKeptAside) {
    WriteSave(TutorialFile, "{\"CompletedTutorials\":null}");
    EXPECT_FALSE(TutorialPersistance(persister).HasFinishedTutorial("intro"));
    EXPECT_TRUE(KeptAside(TutorialFile).empty());

    WriteSave(TutorialFile, "{\"CompletedTutorials\":[1]}");
    EXPECT_FALSE(TutorialPersistance(persister).HasFinishedTutorial("intro"));
    EXPECT_EQ(KeptAside(TutorialFile).size(), 1u);
    EXPECT_TRUE(Logged("Tutorials: the saved data could not be read"));
}
