#pragma once
// Writes the kit's log lines to the engine's log: "[Tag] message" plus, for an
// exception, its full text (type and message). Warning goes to the warning channel,
// Error to the error channel, and Trace, Debug, Information and Critical to the
// ordinary one; None (or a value outside the enumeration) that passes the filter is an
// ArgumentOutOfRangeException ("level"). The context reaches the engine only when it is
// an engine object (Engine::Object*).
//
// One writer reuses one text buffer: main thread only.
#include <memory>
#include <string>

#include "Vesk/Shared/Common/Logging/ILogWriter.hpp"
#include "Vesk/Shared/Common/Logging/LoggingLevelsSettings.hpp"

namespace Vesk::Shared::EngineCommon::Implementations {

class EngineLogWriter final : public Common::Logging::ILogWriter {
public:
    explicit EngineLogWriter(std::shared_ptr<const Common::Logging::LoggingLevelsSettings> settings);

    using ILogWriter::Log;
    void Log(const Common::Logging::Tag& tag, Common::Logging::LoggingLevel level, std::string_view message,
             const std::exception_ptr& exception = nullptr, const std::any& context = {}) override;

    // Whether lines carry their "[Tag] " part (on at first).
    bool WriteTag() const noexcept { return writeTag_; }
    void SetWriteTag(const bool enabled) noexcept { writeTag_ = enabled; }

private:
    std::shared_ptr<const Common::Logging::LoggingLevelsSettings> settings_;
    std::string builder_;
    bool writeTag_ = true;
};

}  // namespace Vesk::Shared::EngineCommon::Implementations
