#pragma once
// Routes the native libraries' assertion reports to one managed handler. Nothing makes an
// instance; everything is static. The first use loads libruvo-assert and clears any
// handler the native side had, before SetHandler installs its own.
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/Assert/API/IAssert.hpp"
#include "Vesk/RUVO/Assert/Data/AssertHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::Assert::API {

class Assert : public ModuleApiBase::RuvoModule, public IAssert {
public:
    static constexpr std::int32_t CallbackId = 0;

    // Installs `handler`; `nativeAllocationsHandler` receives the callback handler, which
    // the caller disposes at shut-down. Throws DllNotFoundException without the library.
    static void SetHandler(Data::AssertHandler handler,
                           std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
                           std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> dispatcher = nullptr);

    // Forgets the loaded library so the next use starts afresh (tests).
    static void ResetForTests();

    Assert() = delete;

private:
    static void RuvoAssertHandlerCallback(const char* filename, std::int32_t line, std::uint64_t condition,
                                          const char* expression, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::Assert::API
