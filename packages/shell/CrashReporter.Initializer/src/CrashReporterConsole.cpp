/*
 * Puts a console page of test commands, toggles and counters on top of the crash reporter.
 * SetCrashReporter hands the reporter over and has to come before Start, which takes its weak
 * reference for the low-memory handler, and before a command that uses it. DescribeConsole binds
 * the members to their widgets and command names; Start adds this object to the console and
 * OnDestroy withdraws it. The commands call the reporter or write to the engine log, and some
 * first queue a coroutine that reads the number of unsent reports again at the end of the frame.
 */
#include "Vesk/CrashAnalytics/Initializer/CrashReporterConsole.hpp"

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Runtime/DateTime.hpp>
#include <Vesk/Bootstrapping/Bootstrapper.hpp>
#include <Vesk/RUVO/Identity/API/IIdentity.hpp>
#include <Vesk/RUVOInitializer/RuvoInitializer.hpp>
#include <Vesk/VeskConsole/Console/Attributes/CMDButton.hpp>
#include <Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp>
#include <Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp>
#include <Vesk/VeskConsole/Console/CMD.hpp>
#include <Vesk/VeskConsole/Console/CommandsManager.hpp>

#include <chrono>
#include <thread>

#include "thread_signal_stack.h"

namespace Vesk::CrashAnalytics {

using namespace VeskConsole;

namespace {

// A 2048 x 2048 texture of 32-bit colour with alpha and its mipmaps: 4/3 of the base level.
constexpr std::size_t TextureBytes = std::size_t{2048} * 2048 * 4 * 4 / 3;

std::string TrueFalse(const bool value) { return value ? "True" : "False"; }

}  // namespace

// The pending refresh is stopped before the reporter changes, so only the refresh started here
// goes on to read the new one. With null no refresh starts and unsyncedCount keeps its last value.
void CrashReporterConsole::SetCrashReporter(std::shared_ptr<CrashReporter> reporter) {
    StopCoroutine(refreshRoutine_);
    refreshRoutine_ = {};
    crashReporter_ = std::move(reporter);
    StartCountRefresh();
}

void CrashReporterConsole::Start() {
    // The page's commands and widgets join the console while it exists.
    CMD::Instance().AddCommandsFromObject(this);
    // The flag keeps a repeated Start from adding a second handler, which would leave two
    // breadcrumbs for one warning.
    if (lowMemorySubscribed_) {
        return;
    }
    lowMemorySubscribed_ = true;
    // Never removed: the handler reaches the reporter, not this page.
    const std::weak_ptr<CrashReporter> reporter = crashReporter_;
    // The handler holds the reporter weakly, so it does not keep it alive: once the reporter has
    // gone, lock gives null and a warning does nothing. The reference is taken here, so a reporter
    // set later is not picked up.
    Engine::Application::lowMemory += Runtime::Delegate<void()>([reporter] {
        if (const auto alive = reporter.lock()) {
            alive->LogBreadcrumb("Received memory warning!");
        }
    });
}

// Removal goes by type, not by object, so it names the whole class rather than this page.
void CrashReporterConsole::OnDestroy() { CMD::Instance().RemoveCommandsFromType<CrashReporterConsole>(); }

// Does nothing without a reporter or while the object is inactive in the hierarchy.
void CrashReporterConsole::StartCountRefresh() {
    if (crashReporter_ != nullptr && gameObject().activeInHierarchy()) {
        refreshRoutine_ = StartCoroutine(RefreshCount());
    }
}

// Waiting for the end of the frame lets a caller queue the refresh first and cause the report
// afterwards: the count is then read after that report was logged.
Engine::Routine CrashReporterConsole::RefreshCount() {
    co_yield Engine::WaitForEndOfFrame{};
    if (crashReporter_ != nullptr) {
        unsyncedCount = crashReporter_->UnsyncedCrashReportsCount();
    }
    // The handle is cleared on the way out, so SetCrashReporter does not try to stop a routine
    // that has already finished.
    refreshRoutine_ = {};
}

// Blocks are kept in memoryAllocations_, so calls add up: two calls with 100 hold 200 MB.
void CrashReporterConsole::AllocateMemory(const std::int32_t mb) {
    // A negative count becomes 0 and yields an empty block. The cast comes before the
    // multiplication so that it is done in size_t: 10 gives 10,485,760 bytes, and 2048 gives
    // 2,147,483,648, which a 32-bit signed product could not hold.
    const std::size_t size = static_cast<std::size_t>(std::max(mb, 0)) * 1'048'576;
    std::vector<std::uint8_t> block(size);
    for (std::size_t i = 0; i < size; ++i) {
        block[i] = static_cast<std::uint8_t>(i % 256);
    }
    memoryAllocations_.push_back(std::move(block));
}

void CrashReporterConsole::LogBreadcrumb() {
    crashReporter_->LogBreadcrumb(ExampleBreadcrumb);
    // Raised before the log line is built, so the printed count includes the breadcrumb just left.
    // The breadcrumb itself carries no number.
    ++breadcrumbCount;
    Engine::Debug::Log(std::string(ExampleBreadcrumb) + ", count: " + std::to_string(breadcrumbCount));
}

void CrashReporterConsole::LogCustomAttribute() {
    crashReporter_->SetMirrorCrashReportAttribute("crashreporter_test_attribute",
                                                  "This is a test of custom attributes in Mirror.");
}

// The refresh is queued first because ForceSoftCrash may leave by an exception, after which no
// later line of this method would run.
void CrashReporterConsole::ForceSoftCrash() {
    StartCountRefresh();
    crashReporter_->ForceSoftCrash();
}

void CrashReporterConsole::ForceIgnoredError() { crashReporter_->ForceIgnoredError(); }

// Runs the soft crash on a worker thread and blocks the caller until that thread has ended. The
// worker has its own shared pointer to the reporter and does not touch the page.
void CrashReporterConsole::ForceSoftCrashInThread() {
    const std::shared_ptr<CrashReporter> reporter = crashReporter_;
    std::exception_ptr thrown;
    std::thread worker([reporter, &thrown] {
        // Declared before the try block, so it covers the crash as well as the logging in the
        // handler.
        const ThreadSignalStack::Scope signalStack;
        try {
            reporter->LogBreadcrumb("Soft crashing in thread.");
            reporter->ForceSoftCrash();
        } catch (...) {
            // An exception may not leave a thread; it is logged as the thread's crash.
            thrown = std::current_exception();
            Engine::Debug::LogException(thrown);
        }
    });
    // The worker writes to thrown by reference, so it must end before this method's locals go. A
    // std::thread destroyed while still joinable would also terminate the process.
    worker.join();
}

void CrashReporterConsole::ForceHardCrash() { crashReporter_->ForceHardCrash(); }

void CrashReporterConsole::ForceHandleExceptionLog() {
    crashReporter_->ForceHandleExceptionLog("Test log string", "Test stack trace");
}

// Writes the newest report field by field to the log; without a report it logs NoReportsMessage
// and stops. Both send commands call it first, so the log shows the report before the upload's
// result.
void CrashReporterConsole::PrintLastCrashReport() {
    const std::optional<CrashReportDto> report = crashReporter_->GetLastCrashReportDto();
    if (!report) {
        Engine::Debug::Log(NoReportsMessage);
        return;
    }
    // Keeps the low 32 bits of the stored time and reads them as a signed number of seconds:
    // 1,700,000,000 stays as it is, while 4,294,967,297 (2^32 + 1) becomes 1.
    const auto seconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(report->TimeStampUtc & 0xFFFFFFFFu));
    Engine::Debug::Log("Timestamp: " + Runtime::DateTime::FromUnixTimeSeconds(seconds).ToString() + "\n");
    Engine::Debug::Log("OsVersion: " + report->OsVersion + "\n");
    Engine::Debug::Log("GameVersion: " + report->GameVersion + "\n");
    Engine::Debug::Log("EngineName: " + report->EngineName + "\n");
    Engine::Debug::Log("EngineVersion: " + report->EngineVersion + "\n");
    Engine::Debug::Log("Load Address: " + report->LoadAddress + "\n");
    Engine::Debug::Log("Engine Framework Load Address: " + report->EngineFrameworkLoadAddress + "\n");
    Engine::Debug::Log("Message: " + report->Message + "\n");
    Engine::Debug::Log("InternalMessage: " + report->InternalMessage + "\n");
    Engine::Debug::Log("InternalStackTrace: " + report->InternalStackTrace + "\n");
    Engine::Debug::Log("NativeStackTrace: " + report->NativeStackTrace + "\n\n");
    Engine::Debug::Log("Breadcrumbs:\n");
    for (const std::string& line : report->Breadcrumbs) {
        Engine::Debug::Log(line + "\n");
    }
}

// Returns without waiting for the upload; the result is logged by the continuation when the task
// is done.
void CrashReporterConsole::SendCrashReportAsync() {
    PrintLastCrashReport();
    Runtime::Task<bool> task = crashReporter_->SendCrashesAsync(1);
    task.ContinueWith([](const Runtime::Task<bool>& done) {
        Engine::Debug::Log(std::string(SyncResultPrefix) + TrueFalse(done.Result()));
    });
}

// The same upload through the callback form of the reporter's API, with the same result line in
// the log, so the two paths can be compared.
void CrashReporterConsole::SendCrashReport() {
    PrintLastCrashReport();
    crashReporter_->SendCrashes(
        [](const bool result) { Engine::Debug::Log(std::string(SyncResultPrefix) + TrueFalse(result)); }, 1);
}

void CrashReporterConsole::SendMessage() { crashReporter_->SendMessage("This is a test message"); }

// The exception is really thrown, then caught as std::exception and handed over inside the
// handler, where the reference is still valid. It does not leave the command.
void CrashReporterConsole::SendException() {
    try {
        throw Runtime::Exception("This is a test exception");
    } catch (const std::exception& error) {
        crashReporter_->SendException(error);
    }
}

// Blocks the thread that runs the command, so nothing else on that thread proceeds for
// AnrMilliseconds.
void CrashReporterConsole::GenerateANR() { std::this_thread::sleep_for(std::chrono::milliseconds(AnrMilliseconds)); }

void CrashReporterConsole::GenerateOOM() { oomRoutine_ = StartCoroutine(AllocateTextures()); }

// Adds one block per frame and has no end of its own. TextureBytes is 22,369,621 (67,108,864 / 3,
// rounded down), so 100 frames hold about 2.2 GB. Yielding between blocks lets frames go on and
// the texturesApplied label follow the growth.
Engine::Routine CrashReporterConsole::AllocateTextures() {
    for (;;) {
        // Filling with 0xFF writes to the whole block, so its memory is really used and not merely
        // reserved.
        std::vector<std::uint8_t> texture(TextureBytes, std::uint8_t{0xFF});
        textures_.push_back(std::move(texture));
        texturesApplied = static_cast<std::int32_t>(textures_.size());
        co_yield Engine::WaitForEndOfFrame{};
    }
}

void CrashReporterConsole::LogError() {
    StartCountRefresh();
    Engine::Debug::LogError("This is an error.");
}

// As in LogError, the refresh is queued before the log call but reads the count only at the end of
// the frame, so a report made from this line can be included.
void CrashReporterConsole::LogWarning() {
    StartCountRefresh();
    Engine::Debug::LogWarning("This is a warning, logged to test the crash reporter.");
}

// Makes an SDK callback throw, to exercise the exit handler that CrashReporterInitializer
// installs. That handler records one exception per run, so a second use leaves no further record.
void CrashReporterConsole::SendRuvoCallbackException() {
    Bootstrapping::Bootstrapper* const runner = Bootstrapping::Bootstrapper::Instance();
    const auto ruvoStep = runner != nullptr ? runner->GetInitializer<RUVOInitializer::RuvoInitializer>() : nullptr;
    // Each step of the lookup passes null on: no runner, no SDK step, no SDK or no identity module
    // all end in the one warning below.
    const auto identity = ruvoStep != nullptr && ruvoStep->RUVO() != nullptr ? ruvoStep->RUVO()->Identity() : nullptr;
    if (identity == nullptr) {
        Engine::Debug::LogWarning("CrashReporterConsole: the SDK has no identity module");
        return;
    }
    // Both callbacks throw, so the test works whether the connection succeeds or fails. They hold
    // their own copy of this lambda and can run after the method has returned.
    const auto fail = [] { throw Runtime::Exception(CallbackExceptionMessage); };
    RUVO::Identity::API::HandlerPtr handler;
    identity->SubscribeToConnect([fail] { fail(); }, [fail](RUVO::Identity::Data::IdentityResult) { fail(); },
                                 handler);
    // Called after the subscription, so an answer that arrives at once still finds the callbacks.
    identity->AutomaticConnect();
}

void CrashReporterConsole::SetZombieReporting(const bool on) {
    if (crashReporter_ != nullptr) {
        crashReporter_->SetZombieReportingEnabled(on);
    }
}

// Without a reporter the answer is false for each flag.
bool CrashReporterConsole::HasCriterion(const CrashCriteria flag) const {
    return crashReporter_ != nullptr && HasFlag(crashReporter_->GetCrashCriteria(), flag);
}

void CrashReporterConsole::SetCriterion(const CrashCriteria flag, const bool on) {
    if (crashReporter_ == nullptr) {
        return;
    }
    // Reads the whole set, changes one bit and writes it back, so the other criteria stay as they
    // were. With 5 set, turning 2 on gives 7; from 7, turning 4 off gives 3.
    const auto current = static_cast<std::int32_t>(crashReporter_->GetCrashCriteria());
    const auto bit = static_cast<std::int32_t>(flag);
    crashReporter_->SetCrashCriteria(static_cast<CrashCriteria>(on ? (current | bit) : (current & ~bit)));
}

// Describes the page to the console. The names given here are the command and field names,
// separate from the C++ identifiers, so renaming a method does not rename its command.
void CrashReporterConsole::DescribeConsole(TypeBuilder<CrashReporterConsole>& type) {
    // Builds a new attribute for each method, so all commands share the same settings.
    const auto command = [] { return CMDCommand("", false, Engine::KeyCode::None); };
    const auto button = [](const char* name, const char* text, const char* tint = RedTint) {
        return CMDButtonAlias::WithTint(name, text, std::string(tint), std::string(GroupPath));
    };
    type.Field("numberOfMB", &CrashReporterConsole::numberOfMB)
        .With(CMDSlider::WithWholeNumbers(10, 1000, true, std::string("How many MB allocate"), 0, std::string(GroupPath)));
    type.Field("unsyncedCount", &CrashReporterConsole::unsyncedCount)
        .With(CMDLabel(std::string("Crashes left to send"), 222, std::string(GroupPath)));
    type.Field("texturesApplied", &CrashReporterConsole::texturesApplied)
        .With(CMDLabel(std::string("Textures Applied"), 232, std::string(GroupPath)));
    type.Property("CrashOnExceptions", &CrashReporterConsole::CrashOnExceptions, &CrashReporterConsole::SetCrashOnExceptions)
        .With(CMDToggle(std::nullopt, 290, std::string(GroupPath)));
    type.Property("CrashOnErrors", &CrashReporterConsole::CrashOnErrors, &CrashReporterConsole::SetCrashOnErrors)
        .With(CMDToggle(std::nullopt, 297, std::string(GroupPath)));
    type.Property("CrashOnWarnings", &CrashReporterConsole::CrashOnWarnings, &CrashReporterConsole::SetCrashOnWarnings)
        .With(CMDToggle(std::nullopt, 304, std::string(GroupPath)));
    type.Property("ZombieReporting", &CrashReporterConsole::ZombieReporting, &CrashReporterConsole::SetZombieReporting)
        .With(CMDToggle(std::nullopt, 311, std::string(GroupPath)));

    type.Method("AllocateMemorySlider", &CrashReporterConsole::AllocateMemorySlider)
        .With(command())
        .With(button("AllocateMemorySlider", "Allocate Memory", OrangeTint));
    // Takes its size as the parameter "mb" and therefore gets a command but no button, unlike the
    // slider variant above.
    type.Method("AllocateMemory", &CrashReporterConsole::AllocateMemory).Parameters({"mb"}).With(command());
    // One row makes both a command and a red button of the same name. The pointer type admits only
    // methods without parameters or result; others have to be described separately, like
    // AllocateMemory.
    struct Entry {
        const char* name;
        void (CrashReporterConsole::*method)();
        const char* text;
    };
    static constexpr Entry Commands[] = {
        {"LogBreadcrumb", &CrashReporterConsole::LogBreadcrumb, "Log Breadcrumb"},
        {"LogCustomAttribute", &CrashReporterConsole::LogCustomAttribute, "Log Custom Attribute"},
        {"ForceSoftCrash", &CrashReporterConsole::ForceSoftCrash, "Force Soft Crash"},
        {"ForceIgnoredError", &CrashReporterConsole::ForceIgnoredError, "Force Ignored Error"},
        {"ForceSoftCrashInThread", &CrashReporterConsole::ForceSoftCrashInThread, "Force Soft Crash in thread"},
        {"ForceHardCrash", &CrashReporterConsole::ForceHardCrash, "Force Hard Crash"},
        {"ForceHandleExceptionLog", &CrashReporterConsole::ForceHandleExceptionLog, "Force Exception Log"},
        {"SendCrashReportAsync", &CrashReporterConsole::SendCrashReportAsync, "Send Crash Report Async"},
        {"SendCrashReport", &CrashReporterConsole::SendCrashReport, "Send Crash Report"},
        {"SendMessage", &CrashReporterConsole::SendMessage, "Send Message"},
        {"SendException", &CrashReporterConsole::SendException, "Send Exception"},
        {"GenerateANR", &CrashReporterConsole::GenerateANR, "Generate ANR"},
        {"GenerateOOM", &CrashReporterConsole::GenerateOOM, "Generate OOM"},
        {"LogError", &CrashReporterConsole::LogError, "Log Error"},
        {"LogWarning", &CrashReporterConsole::LogWarning, "Log Warning"},
        {"SendRuvoCallbackException", &CrashReporterConsole::SendRuvoCallbackException, "Generate RUVO callback exception"},
    };
    for (const Entry& entry : Commands) {
        type.Method(entry.name, entry.method).With(command()).With(button(entry.name, entry.text));
    }
}

}  // namespace Vesk::CrashAnalytics
