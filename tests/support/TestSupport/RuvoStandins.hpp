#pragma once
// Helpers for tests of the SDK bindings over the native stand-ins: the stand-ins' test
// control entry points (looked up in the same loaded library the bindings use), and a
// thread-safe capture of engine log lines (native callbacks log from worker threads).
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <Engine/Debug.hpp>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"

namespace TestSupport {

class StandinLibrary {
public:
    explicit StandinLibrary(const char* name) : library_(Vesk::RUVO::ModuleApiBase::Native::NativeLibrary::Load(name)) {}

    template <typename Function>
    Function Get(const char* symbol) const {
        return library_->Symbol<Function>(symbol);
    }

private:
    std::shared_ptr<Vesk::RUVO::ModuleApiBase::Native::NativeLibrary> library_;
};

class SafeLogCapture {
public:
    SafeLogCapture() {
        Engine::Debug::SetConsoleOutput(false);
        Engine::Debug::logMessageReceivedThreaded.Add(handler_);
    }
    ~SafeLogCapture() {
        Engine::Debug::logMessageReceivedThreaded.Remove(handler_);
        Engine::Debug::SetConsoleOutput(true);
    }
    SafeLogCapture(const SafeLogCapture&) = delete;
    SafeLogCapture& operator=(const SafeLogCapture&) = delete;

    std::vector<std::string> Lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Contains(const std::string& line) const {
        const std::lock_guard lock(mutex_);
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }
    std::size_t Count(const std::string& line) const {
        const std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
    }
    void Clear() {
        const std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    using Handler = Runtime::Event<const std::string&, const std::string&, Engine::LogType>::Handler;
    void OnLog(const std::string& line, const std::string&, Engine::LogType) {
        const std::lock_guard lock(mutex_);
        lines_.push_back(line);
    }

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    Handler handler_ = Handler::Bind<&SafeLogCapture::OnLog>(this);
};

}  // namespace TestSupport
