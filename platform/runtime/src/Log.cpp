#include "Runtime/Log.hpp"

#include <cstdio>
#include <mutex>

namespace Runtime {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& InstalledSink() {
    static LogSink sink;
    return sink;
}

const char* LevelPrefix(const LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[INFO] ";
        case LogLevel::Warning: return "[WARN] ";
        case LogLevel::Error: return "[ERROR] ";
    }
    return "";
}

}  // namespace

void Log(const LogLevel level, const std::string_view text) {
    LogSink sink;
    {
        const std::lock_guard lock(SinkMutex());
        sink = InstalledSink();
    }
    // The sink is called outside the lock so it may log (or replace itself) in turn.
    if (sink) {
        sink(level, text);
        return;
    }
    std::fprintf(stderr, "%s%.*s\n", LevelPrefix(level), static_cast<int>(text.size()), text.data());
}

void SetLogSink(LogSink sink) {
    const std::lock_guard lock(SinkMutex());
    InstalledSink() = std::move(sink);
}

}  // namespace Runtime
