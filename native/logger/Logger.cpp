// libruvo-logger stand-in: an instance keeps its level and the lines logged through it.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "ruvo_logger.h"

namespace {

// Keeps a count and the latest line, not the earlier ones. The mutex guards those two; level is
// set before the block is handed out and then only read, so GetLogLevel takes no lock.
struct LoggerImpl {
    LoggerLevel level = RUVO_LOGGER_INFO;
    std::mutex mutex;
    int32_t lines = 0;
    std::string lastLine;
};

// Building a std::string from a null pointer is undefined, so null gets a visible marker instead.
std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

// Does not compare the line's level with the instance's: lines of every level are recorded.
void Record(LoggerState state, const char* filename, int32_t line, LoggerLevel level, const char* moduleName,
            const char* message) {
    auto& self = StandinCore::SelfOf<LoggerImpl>(state);
    const std::lock_guard lock(self.mutex);
    ++self.lines;
    self.lastLine = Text(moduleName) + "|" + std::to_string(level) + "|" + Text(filename) + ":" +
                    std::to_string(line) + "|" + Text(message);
}

LoggerLevel GetLogLevel(LoggerState state) { return StandinCore::SelfOf<LoggerImpl>(state).level; }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(logger)

RUVO_STANDIN_EXPORT LoggerModule* ruvo_logger_instantiate(const LoggerLevel level) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_logger_instantiate failed");
        return nullptr;
    }
    auto* impl = new LoggerImpl();
    impl->level = level;
    // The first two entries share Record, so lines logged through either land in the same count
    // and last line.
    LoggerModule* block = StandinCore::MakeBlock<LoggerModule>(impl, LoggerApi{&Record, &Record, &GetLogLevel});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_logger_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_logger_free(LoggerModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<LoggerImpl>(instance);
    control.CountFree();
    control.Report("ruvo_logger_free");
}

RUVO_STANDIN_EXPORT int32_t ruvo_logger_standin_line_count(const LoggerModule* const instance) {
    auto& self = StandinCore::SelfOf<LoggerImpl>(instance->state);
    const std::lock_guard lock(self.mutex);
    return self.lines;
}

// Returns the full length without the terminator, even when the copy is cut: a 10-character line
// with size 4 stores 3 characters and a terminator, and returns 10. A null buffer just asks for
// the length; allocate one more than that. A line logged between two calls can change the answer.
RUVO_STANDIN_EXPORT int32_t ruvo_logger_standin_last_line(const LoggerModule* const instance, char* const buffer,
                                                          const int32_t size) {
    auto& self = StandinCore::SelfOf<LoggerImpl>(instance->state);
    const std::lock_guard lock(self.mutex);
    if (buffer != nullptr && size > 0) {
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", self.lastLine.c_str());
    }
    return static_cast<int32_t>(self.lastLine.size());
}
