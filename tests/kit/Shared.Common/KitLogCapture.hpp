#pragma once
// A log writer for the kit's tests: keeps every entry it is handed.
#include <any>
#include <exception>
#include <string>
#include <vector>

#include "Vesk/Shared/Common/Logging/ILogWriter.hpp"

namespace KitTest {

struct LogEntry {
    std::string tag;
    Vesk::Shared::Common::Logging::LoggingLevel level;
    std::string message;
    std::exception_ptr exception;
};

class CapturingLogWriter final : public Vesk::Shared::Common::Logging::ILogWriter {
public:
    using ILogWriter::Log;
    void Log(const Vesk::Shared::Common::Logging::Tag& tag, const Vesk::Shared::Common::Logging::LoggingLevel level,
             const std::string_view message, const std::exception_ptr& exception, const std::any&) override {
        entries.push_back({tag.Value().value_or(""), level, std::string(message), exception});
    }

    std::vector<LogEntry> entries;
};

// The message of a captured exception, or "" when there is none.
inline std::string WhatOf(const std::exception_ptr& exception) {
    if (!exception) {
        return "";
    }
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what();
    }
}

}  // namespace KitTest
