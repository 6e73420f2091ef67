/*
 * Forwards each crash-writer operation to a C entry point of the loaded library, and chooses which
 * writer the process uses. Entry looks a symbol up at its first use and keeps it in a slot of the
 * object, so later calls reuse the pointer. CreateDefaultCrashWriter tries this writer first and
 * falls back to the managed one when the library cannot be loaded.
 */
#include "NativeCrashWriter.hpp"

#include <Engine/Debug.hpp>

#include "Vesk/CrashAnalytics/ManagedCrashWriter.hpp"

namespace Vesk::CrashAnalytics {

namespace Detail {

NativeCrashWriter::NativeCrashWriter()
    : library_(RUVO::ModuleApiBase::Native::NativeLibrary::Load(LibraryName)) {
    // The writer's signal handlers and the hooks it was given stay installed for the rest of
    // the process, so its code must stay mapped after the last writer object goes.
    static const std::shared_ptr<RUVO::ModuleApiBase::Native::NativeLibrary> pinned = library_;
}

// Function is deduced from the slot, so the slot's declared type is the signature the symbol is
// called with; the compiler cannot check it against the library. The lock covers the lookup only:
// the caller invokes the returned pointer after it is released, so calls into the library may
// overlap.
template <typename Function>
Function NativeCrashWriter::Entry(Function& slot, const char* name) {
    // The capture path calls from any thread; binding is once per entry.
    const std::lock_guard lock(bindMutex_);
    if (slot == nullptr) {
        slot = library_->Symbol<Function>(name);
    }
    return slot;
}

void NativeCrashWriter::InitializeCrashHandlers(const std::string& basePath, const std::string& engineVersion,
                                                const std::string& androidSdkLevel, const std::string& appVersion,
                                                const bool installSignalHandler) {
    // Flags cross the C boundary as 32-bit integers, 1 or 0, to match the slot's signature.
    Entry(initialize_, "InitializeCrashHandlers")(basePath.c_str(), engineVersion.c_str(), androidSdkLevel.c_str(),
                                                  appVersion.c_str(), installSignalHandler ? 1 : 0);
}

void NativeCrashWriter::Configure(const LogErrorIdFn errorId, const NativeCrashHook crashHook,
                                  const NativeLogCallback log, const bool exitOnException) {
    Entry(configure_, "Configure")(errorId, crashHook, log, exitOnException ? 1 : 0);
}

void NativeCrashWriter::SaveCrashReport(const std::string& logMessage, const std::string& stackTrace) {
    Entry(save_, "SaveCrashReport")(logMessage.c_str(), stackTrace.c_str());
}

void NativeCrashWriter::AddBreadcrumb(const std::string& quotedMessage) {
    Entry(addBreadcrumb_, "AddBreadcrumb")(quotedMessage.c_str());
}

void NativeCrashWriter::SimulateNativeCrash() { Entry(simulate_, "SimulateNativeCrash")(); }

}  // namespace Detail

std::shared_ptr<ICrashWriter> CreateDefaultCrashWriter() {
    try {
        auto writer = std::make_shared<Detail::NativeCrashWriter>();
        Engine::Debug::Log("CrashReporter: reports are written by libcrashwriter");
        // Only loading has been tested by now; entry points are bound at their first call.
        return writer;
    } catch (const RUVO::ModuleApiBase::Native::DllNotFoundException& error) {
        Engine::Debug::Log(std::string("CrashReporter: ") + error.what() + "; reports are written by the managed writer");
        return std::make_shared<ManagedCrashWriter>();
    }
}

}  // namespace Vesk::CrashAnalytics
