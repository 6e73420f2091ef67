/*
 * Pins down how AppNotifier queues and delivers application callbacks. A Recorder implements
 * several listener interfaces and appends "name.Call" to one journal, so a test checks delivery
 * and order together, with Take emptying the journal between steps. Changes to the update list are
 * queued and applied when the next Update begins, whereas focus, launch and shutdown registrations
 * are used here without an Update in between. The last test covers ConsoleCommandService, which is
 * built on a notifier.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Pemble/Shared/AppNotifier/AppNotifier.hpp"
#include "Pemble/Shared/Services/ConsoleCommands/ConsoleCommandService.hpp"

using namespace Pemble::Shared;

namespace {

struct Recorder : IUpdatable, IShutdown, IApplicationNotify {
    // The journal is borrowed by reference and must outlive the recorder; the name is moved into a
    // copy of its own.
    Recorder(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void Update() override {
        journal.push_back(name + ".Update");
        // Runs after the entry is written, so a callback that throws still leaves its "A.Update"
        // behind.
        if (onUpdate) {
            onUpdate();
        }
    }
    void Shutdown() override { journal.push_back(name + ".Shutdown"); }
    void ApplicationFocus(bool focus) override { journal.push_back(name + ".Focus" + (focus ? "1" : "0")); }
    void ApplicationPause(bool) override { journal.push_back(name + ".Pause"); }
    void ApplicationLaunch() override { journal.push_back(name + ".Launch"); }

    std::vector<std::string>& journal;
    std::string name;
    std::function<void()> onUpdate;
};

class AppNotifierTest : public ::testing::Test {
protected:
    // Moves the entries out and leaves an empty journal, so each comparison sees just what
    // happened since the previous Take.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    // Declared before the recorders that refer to it, since members are built in declaration order
    // and destroyed in reverse.
    std::vector<std::string> journal;
    AppNotifier notifier;
    Recorder a{journal, "A"};
    Recorder b{journal, "B"};
    Recorder c{journal, "C"};
};

TEST_F(AppNotifierTest, RegistrationsTakeEffectAtTheNextUpdate) {
    notifier.RegisterUpdatable(a);
    EXPECT_TRUE(journal.empty());
    notifier.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update"}));

    // Registered twice: updated twice. Registered and unregistered before the update: gone.
    notifier.RegisterUpdatable(b);
    notifier.RegisterUpdatable(b);
    notifier.RegisterUpdatable(c);
    notifier.UnRegisterUpdatable(c);
    notifier.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update", "B.Update", "B.Update"}));

    // Unregistering removes one occurrence; an absent one is ignored.
    notifier.UnRegisterUpdatable(b);
    notifier.UnRegisterUpdatable(c);
    notifier.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update", "B.Update"}));
}

TEST_F(AppNotifierTest, ChangesMadeDuringAnUpdatePassWaitForTheNextOne) {
    notifier.RegisterUpdatable(a);
    notifier.RegisterUpdatable(b);
    notifier.Update();
    // Drops the entries of the pass that merely brought a and b into the list.
    Take();

    // As a is updated first, both changes are made while b is still ahead in the same pass.
    a.onUpdate = [this] {
        notifier.RegisterUpdatable(c);
        notifier.UnRegisterUpdatable(b);
    };
    notifier.Update();
    // B is still reached in this pass; C is not yet in it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update", "B.Update"}));
    // Keeps a from queuing the same two changes again during the next pass.
    a.onUpdate = nullptr;
    notifier.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update", "C.Update"}));
}

TEST_F(AppNotifierTest, ApplicationCallbacksReachTheirListsOnly) {
    notifier.RegisterFocus(a);
    notifier.RegisterAppLaunch(b);
    notifier.RegisterShutdown(c);

    // Nobody has registered for pause, so nothing is recorded although all three recorders
    // implement it: the list joined decides, not the interfaces.
    notifier.Pause(true);
    EXPECT_TRUE(journal.empty());
    notifier.Focus(false);
    notifier.Launch();
    notifier.Shutdown();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Focus0", "B.Launch", "C.Shutdown"}));
}

TEST_F(AppNotifierTest, ClearEmptiesUpdateAndShutdownListsButKeepsTheRest) {
    notifier.RegisterUpdatable(a);
    // Moves a into the live update list, so that Clear meets an applied entry as well as the
    // queued c.
    notifier.Update();
    notifier.RegisterShutdown(a);
    notifier.RegisterFocus(b);
    notifier.RegisterUpdatable(c);  // still queued
    Take();

    // Takes a out of both lists, while b's focus entry and c's pending registration survive; the
    // Update below therefore still applies c and calls it.
    notifier.Clear();
    notifier.Shutdown();
    notifier.Focus(true);
    notifier.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"B.Focus1", "C.Update"}));
}

TEST_F(AppNotifierTest, AThrowingListenerEndsThePassAfterTheQueuesWereApplied) {
    notifier.RegisterUpdatable(a);
    notifier.RegisterUpdatable(b);
    a.onUpdate = [] { throw std::runtime_error("boom"); };
    // The exception leaves the pass before b is reached. Both registrations had been applied by
    // then and their queue emptied, so the second Update calls a and b once each without
    // registering them again.
    EXPECT_THROW(notifier.Update(), std::runtime_error);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update"}));
    a.onUpdate = nullptr;
    notifier.Update();
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update", "B.Update"}));
}

TEST(ConsoleCommandServiceTest, RegistersForShutdownAndHandsOutTheConsole) {
    AppNotifier notifier;
    ConsoleCommandService service(notifier);
    // Compares addresses: the service hands out the shared console itself, not a copy.
    EXPECT_EQ(&service.Cmd(), &Vesk::VeskConsole::CMD::Instance());
    int value = 0;
    service.AddCommand(value);
    service.RemoveCommand(value);
    EXPECT_NO_THROW(notifier.Shutdown());
    // The console is shared by the whole process, so its state is reset here to keep it from
    // reaching later tests.
    Vesk::VeskConsole::CMD::ResetForTests();
}

}  // namespace
