#include "Vesk/Shared/Common/Async/AsyncBase.hpp"

#include <Engine/Debug.hpp>

#include <memory>

#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/Common/Logging/ILogWriter.hpp"

namespace Vesk::Shared::Common::Detail {

void LogLaterError(const std::exception_ptr& error) noexcept {
    try {
        const std::shared_ptr<IContext> context = GlobalContext::TryGet();
        const std::shared_ptr<Logging::ILogWriter> writer =
            context ? context->TryGetService<Logging::ILogWriter>() : nullptr;
        if (writer) {
            writer->Log(Logging::Tag::Default(), Logging::LoggingLevel::Error, {}, error, {});
            return;
        }
    } catch (...) {
        // The writer itself failed: the engine's log still gets the line.
    }
    try {
        Engine::Debug::LogException(error);
    } catch (...) {
        // Nowhere left to write; the first error still reaches the caller.
    }
}

}  // namespace Vesk::Shared::Common::Detail
