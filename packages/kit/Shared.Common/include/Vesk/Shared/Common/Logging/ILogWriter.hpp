#pragma once
// Where the kit's log lines go. message may be empty; exception may be null; context is
// any object the caller attaches (writers that understand engine objects pass those on).
#include <Runtime/Format.hpp>

#include <any>
#include <concepts>
#include <exception>
#include <string_view>

#include "Vesk/Shared/Common/Logging/LoggingLevel.hpp"
#include "Vesk/Shared/Common/Logging/Tag.hpp"

namespace Vesk::Shared::Common::Logging {

class ILogWriter {
public:
    virtual ~ILogWriter() = default;

    virtual void Log(const Tag& tag, LoggingLevel level, std::string_view message,
                     const std::exception_ptr& exception = nullptr, const std::any& context = {}) = 0;

    // Any message with a text form, written through that form.
    template <typename TMessage>
        requires(!std::convertible_to<const TMessage&, std::string_view>)
    void Log(const Tag& tag, const LoggingLevel level, const TMessage& message,
             const std::exception_ptr& exception = nullptr, const std::any& context = {}) {
        Log(tag, level, std::string_view(Runtime::ToText(message)), exception, context);
    }
};

}  // namespace Vesk::Shared::Common::Logging
