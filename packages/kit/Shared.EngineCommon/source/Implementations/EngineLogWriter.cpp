/*
 * Writes log entries to the engine's console. The settings filter each entry first; then tag,
 * message and exception text are joined in builder_, which every call clears and refills, and the
 * level picks the engine call.
 */
#include "Vesk/Shared/EngineCommon/Implementations/EngineLogWriter.hpp"

#include <Engine/Debug.hpp>
#include <Engine/Object.hpp>
#include <Runtime/Exceptions.hpp>

#include <exception>
#include <utility>

#include "Vesk/Shared/Common/Guards/Guard.hpp"
#include "Vesk/Shared/Common/Utilities/RunTimeTypeName.hpp"

namespace Vesk::Shared::EngineCommon::Implementations {

namespace {

using Common::Logging::LoggingLevel;

// "Namespace.Type: message", the exception's full text (C++ exceptions carry no stack).
std::string FullText(const std::exception_ptr& exception) {
    // Rethrowing gives access to the exception behind the pointer; typeid on the caught reference
    // then names its dynamic type, not std::exception.
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return Common::RunTimeTypeName(typeid(error)) + ": " + error.what();
    } catch (...) {
        return "Unknown exception";
    }
}

const Engine::Object* EngineObjectOf(const std::any& context) {
    // any_cast matches the exact stored type, so both pointer forms are tried; a pointer stored as
    // a derived type matches neither and gives null.
    if (const auto* object = std::any_cast<Engine::Object*>(&context)) {
        return *object;
    }
    if (const auto* object = std::any_cast<const Engine::Object*>(&context)) {
        return *object;
    }
    return nullptr;
}

}  // namespace

EngineLogWriter::EngineLogWriter(std::shared_ptr<const Common::Logging::LoggingLevelsSettings> settings)
    : settings_(Common::Guard::Against.Null(std::move(settings), "settings")) {}

void EngineLogWriter::Log(const Common::Logging::Tag& tag, const LoggingLevel level, const std::string_view message,
                          const std::exception_ptr& exception, const std::any& context) {
    // Tested before any text is built, so a refused entry costs no formatting.
    if (!settings_->IsLoggingAllowedFor(level, tag)) {
        return;
    }
    builder_.clear();
    if (writeTag_ && tag.Value()) {
        builder_ += "[" + *tag.Value() + "] ";
    }
    // With tag "Net", message "lost" and an exception, the text is "[Net] lost", a line break,
    // then the exception's text; without an exception it ends in the line break.
    if (!message.empty()) {
        builder_.append(message);
        builder_ += '\n';
    }
    if (exception) {
        builder_ += FullText(exception);
    }
    const Engine::Object* const engineContext = EngineObjectOf(context);
    switch (level) {
        case LoggingLevel::Warning: Engine::Debug::LogWarning(builder_, engineContext); break;
        case LoggingLevel::Error: Engine::Debug::LogError(builder_, engineContext); break;
        case LoggingLevel::Trace:
        case LoggingLevel::Debug:
        case LoggingLevel::Information:
        case LoggingLevel::Critical: Engine::Debug::Log(builder_, engineContext); break;
        default:
            throw Runtime::ArgumentOutOfRangeException("Specified argument was out of the range of valid values.",
                                                       "level");
    }
}

}  // namespace Vesk::Shared::EngineCommon::Implementations
