#pragma once
// Writes log lines to the process's standard output:
//
//   [Warning] [Net] lost
//
// the level word, the tag (when there is one), the message and a line end. A blank
// message writes no message and no line end. An exception adds its stack-trace line;
// C++ exceptions carry no stack trace, so that line is empty (the message is not
// repeated there).
#include <memory>

#include "Vesk/Shared/Common/Logging/ILogWriter.hpp"
#include "Vesk/Shared/Common/Logging/LoggingLevelsSettings.hpp"

namespace Vesk::Shared::Common::Logging {

class ConsoleLogWriter final : public ILogWriter {
public:
    explicit ConsoleLogWriter(std::shared_ptr<const LoggingLevelsSettings> settings);

    using ILogWriter::Log;
    void Log(const Tag& tag, LoggingLevel level, std::string_view message, const std::exception_ptr& exception = nullptr,
             const std::any& context = {}) override;

    // Whether lines carry their "[Level] " and "[Tag] " parts (both on at first).
    bool WriteLevel() const noexcept { return writeLevel_; }
    void SetWriteLevel(const bool enabled) noexcept { writeLevel_ = enabled; }
    bool WriteTag() const noexcept { return writeTag_; }
    void SetWriteTag(const bool enabled) noexcept { writeTag_ = enabled; }

private:
    std::shared_ptr<const LoggingLevelsSettings> settings_;
    bool writeLevel_ = true;
    bool writeTag_ = true;
};

}  // namespace Vesk::Shared::Common::Logging
