/*
 * Turns C++ logging calls into calls through a C function table. The constructor loads the
 * library, creates an instance and adopts its block; each operation then enters a call scope,
 * reads the table from that block and converts its arguments. A derived class can adopt a block of
 * its own instead, and the same operations serve both.
 */
#include "Vesk/RUVO/Logger/API/Logger.hpp"

#include <string>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/NativeAddress.hpp"
#include "ruvo_logger.h"

namespace Vesk::RUVO::Logger::API {

namespace {

// The pointer borrows the caller's string, so it holds only for the length of the call. A present
// but empty text gives a pointer to "", not null.
const char* CText(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

// One line through the table's log or logf entry (the two take the same arguments).
void Write(const LoggerModule& native, const decltype(LoggerApi::log) entry,
           const std::optional<std::string>& filename, const std::int32_t line, const Data::LoggerLevel level,
           const std::optional<std::string>& moduleName, const std::optional<std::string>& message) {
    entry(native.state, CText(filename), line, static_cast<::LoggerLevel>(level), CText(moduleName),
          CText(message));
}

}  // namespace

Logger::Logger(const Data::LoggerLevel level)
    : library_(ModuleApiBase::Native::NativeLibrary::Load(Descriptor::LibraryName)) {
    const auto instantiate =
        library_->Symbol<decltype(&::ruvo_logger_instantiate)>(Descriptor::InstantiateSymbol);
    // Looked up before the instance is made, so a missing export throws while there is nothing to
    // free.
    free_ = library_->Symbol<decltype(&::ruvo_logger_free)>(Descriptor::FreeSymbol);
    LoggerModule* const instance = instantiate(static_cast<::LoggerLevel>(level));
    if (instance == nullptr) {
        ModuleApiBase::ThrowUnableToInstantiate(Descriptor::ModuleName);
    }
    AdoptBlock(*instance, ModuleApiBase::Marshaling::ToAddress(instance));
}

void Logger::AdoptBlock(const LoggerModule& block, const std::intptr_t instance) {
    // The base keeps the address that is later freed, while block_ is what the operations read.
    // library_ is null when a derived logger made the block.
    SetNativeInstancePtr(instance, library_);
    block_ = &block;
}

void Logger::Log(const std::optional<std::string>& filename, const std::int32_t line,
                 const Data::LoggerLevel level, const std::optional<std::string>& moduleName,
                 const std::optional<std::string>& message) {
    // Entered before block_ is read and held until return, so Dispose cannot free the block during
    // the native call.
    const CallScope call = EnterCall(Descriptor::ModuleName);
    const LoggerModule& native = *block_;
    Write(native, native.api.log, filename, line, level, moduleName, message);
}

void Logger::Logf(const std::optional<std::string>& filename, const std::int32_t line,
                  const Data::LoggerLevel level, const std::optional<std::string>& moduleName,
                  const std::optional<std::string>& message) {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    const LoggerModule& native = *block_;
    Write(native, native.api.logf, filename, line, level, moduleName, message);
}

Data::LoggerLevel Logger::GetLogLevel() {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    const LoggerModule& native = *block_;
    // Asked of the block on every call; no copy of the level is kept in this class.
    return static_cast<Data::LoggerLevel>(native.api.get_log_level(native.state));
}

void Logger::ReleaseUnmanagedResources() {
    // free_ stays null when the object was built with NoNativeInstance, as no library was loaded.
    if (free_ != nullptr) {
        free_(reinterpret_cast<LoggerModule*>(NativeInstancePtr()));
    }
}

}  // namespace Vesk::RUVO::Logger::API
