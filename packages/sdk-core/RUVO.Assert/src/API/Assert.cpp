/*
 * Loads libruvo-assert on first use and connects its C callback to a C++ handler. SetHandler
 * registers a wrapper around the handler under CallbackId, then gives the library a static
 * function plus the address of the callback handler. A report comes back through
 * RuvoAssertHandlerCallback, which boxes its four values for that wrapper. The loaded library sits
 * in one process-wide entry, filled and emptied under its mutex.
 */
#include "Vesk/RUVO/Assert/API/Assert.hpp"

#include <any>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::Assert {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(AssertDllImportName);
    native.SetHandler = native.library->Symbol<decltype(&::ruvo_assert_set_handler)>("ruvo_assert_set_handler");
    native.Report = native.library->Symbol<decltype(&::ruvo_assert)>("ruvo_assert");
    return native;
}

namespace {

struct Loaded {
    std::mutex mutex;
    // Empty until the first use has loaded the library, and again after ResetForTests.
    std::optional<Native::NativeRuvo> native;
};

Loaded& State() {
    // A function-local static is built on the first call, and C++ makes that safe when several
    // threads arrive together.
    static Loaded loaded;
    return loaded;
}

// The library, loaded on first use; that first use clears the native handler.
const Native::NativeRuvo& Library() {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    if (!state.native) {
        Native::NativeRuvo native = Native::NativeRuvo::Load();
        native.SetHandler(nullptr, nullptr);
        // Stored last: if Load throws, the entry stays empty and the next use tries again.
        state.native = std::move(native);
    }
    return *state.native;
}

}  // namespace

void API::Assert::SetHandler(Data::AssertHandler handler,
                             std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
                             std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> dispatcher) {
    // Comes first, so a failed load throws before the caller's nativeAllocationsHandler is
    // replaced.
    const Native::NativeRuvo& native = Library();
    if (!dispatcher) {
        dispatcher = std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>();
    }
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    // Registered before the library learns of the callback, so a report that arrives at once finds
    // its target.
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, CallbackId,
        [handler = std::move(handler)](const std::vector<std::any>& arguments) {
            // Calling an empty std::function would throw, so without a handler the report is
            // dropped.
            if (handler) {
                // Order and types must match what RuvoAssertHandlerCallback boxes, because
                // std::any_cast accepts only the exact type: an int64 line, for example, would
                // throw.
                handler(std::any_cast<const std::optional<std::string>&>(arguments.at(0)),
                        std::any_cast<std::int32_t>(arguments.at(1)), std::any_cast<std::uint64_t>(arguments.at(2)),
                        std::any_cast<const std::optional<std::string>&>(arguments.at(3)));
            }
        },
        std::move(dispatcher));
    native.SetHandler(&RuvoAssertHandlerCallback,
                      Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void API::Assert::ResetForTests() {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    // The next Library() call loads again and clears the native handler again; references obtained
    // earlier must not be used past this point.
    state.native.reset();
}

void API::Assert::RuvoAssertHandlerCallback(const char* const filename, const std::int32_t line,
                                            const std::uint64_t condition, const char* const expression,
                                            void* const userData) noexcept {
    // The lambda captures the parameters by reference, so it has to run before this function
    // returns.
    ModuleApiBase::Callbacks::RunCallbackEntry("Assert.RuvoAssertHandlerCallback", userData, CallbackId, [&] {
        using Marshaling::IntPtrExtensions;
        return ModuleApiBase::Bindings::Box(IntPtrExtensions::AsString(Marshaling::ToAddress(filename)), line,
                                            condition, IntPtrExtensions::AsString(Marshaling::ToAddress(expression)));
    });
}

}  // namespace Vesk::RUVO::Assert
