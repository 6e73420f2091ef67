#pragma once
// The kit's loggers: plain values pairing a tag with a writer, copied freely. A logger
// without a writer writes through the global context's ILogWriter service
// (LoggerExtensions.hpp).
//
//   Logger<> net("Net", writer);
//   Logger<Basket> basket(writer);    // tagged "Basket"
#include <Runtime/TypeName.hpp>

#include <memory>
#include <string_view>
#include <utility>

#include "Vesk/Shared/Common/Logging/ILogWriter.hpp"
#include "Vesk/Shared/Common/Logging/Tag.hpp"

namespace Vesk::Shared::Common {

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual const Logging::Tag& Tag() const = 0;
    virtual const std::shared_ptr<Logging::ILogWriter>& LogWriter() const = 0;
};

// Logger<> is the plain logger; Logger<T> is tagged with T's short type name and
// converts to Logger<>.
template <typename T = void>
class Logger;

template <>
class Logger<void> final : public ILogger {
public:
    Logger() = default;
    Logger(Logging::Tag tag, std::shared_ptr<Logging::ILogWriter> logWriter)
        : tag_(std::move(tag)), logWriter_(std::move(logWriter)) {}

    const Logging::Tag& Tag() const override { return tag_; }
    const std::shared_ptr<Logging::ILogWriter>& LogWriter() const override { return logWriter_; }

    // Equal when tag and writer are.
    friend bool operator==(const Logger& a, const Logger& b) { return a.tag_ == b.tag_ && a.logWriter_ == b.logWriter_; }

private:
    Logging::Tag tag_;
    std::shared_ptr<Logging::ILogWriter> logWriter_;
};

template <typename T>
class Logger final : public ILogger {
public:
    explicit Logger(std::shared_ptr<Logging::ILogWriter> logWriter)
        : tag_(Runtime::ShortTypeName<T>()), logWriter_(std::move(logWriter)) {}

    const Logging::Tag& Tag() const override { return tag_; }
    const std::shared_ptr<Logging::ILogWriter>& LogWriter() const override { return logWriter_; }

    operator Logger<>() const { return Logger<>(tag_, logWriter_); }  // NOLINT: implicit on purpose

private:
    Logging::Tag tag_;
    std::shared_ptr<Logging::ILogWriter> logWriter_;
};

}  // namespace Vesk::Shared::Common

RUNTIME_TYPE_NAME(Vesk::Shared::Common::Logger<void>, "Vesk.Shared.Common.Logger");
