#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <Runtime/Exceptions.hpp>

namespace Vesk::RUVO::ModuleApiBase {

namespace {

// The modules whose calls this thread is inside, innermost last.
thread_local std::vector<const RuvoModule*> enteredModules;

}  // namespace

RuvoModule::~RuvoModule() {
    if (!disposed_.load() && nativeInstancePtr_.load() != 0) {
        Native::NativeLibrary::KeepUntilExit(std::move(library_), nativeInstancePtr_.load());
    }
}

void RuvoModule::Dispose(const bool /*disposing*/) {
    std::unique_lock lock(callsMutex_);
    // Disposed first: no call starts from here on, and whatever the free runs (queued tasks,
    // callbacks) already sees it.
    if (disposed_.exchange(true)) {
        return;
    }
    // This thread's own calls are on its stack and cannot end while it waits; the library
    // defers a free made from inside one of its calls to that call's end.
    const int ownCalls = CallsOnThisThread();
    callsIdle_.wait(lock, [this, ownCalls] { return callsInFlight_ == ownCalls; });
    lock.unlock();
    ReleaseUnmanagedResources();
    nativeInstancePtr_ = 0;
    library_.reset();
}

int RuvoModule::CallsOnThisThread() const {
    return static_cast<int>(std::count(enteredModules.begin(), enteredModules.end(), this));
}

RuvoModule::CallScope::CallScope(const RuvoModule& module, const std::string_view moduleName)
    : module_(module) {
    enteredModules.push_back(&module);  // first: nothing after the count can fail
    const std::lock_guard lock(module.callsMutex_);
    if (module.disposed_.load() || module.nativeInstancePtr_.load() == 0) {
        enteredModules.pop_back();
        throw Runtime::ObjectDisposedException("Cannot access a disposed object.\nObject name: '" +
                                               std::string(moduleName) + "'.");
    }
    ++module.callsInFlight_;
}

RuvoModule::CallScope::~CallScope() {
    enteredModules.erase(std::find(enteredModules.rbegin(), enteredModules.rend(), &module_).base() - 1);
    const std::lock_guard lock(module_.callsMutex_);
    --module_.callsInFlight_;
    // Under the lock: the disposing thread may free the module as soon as it wakes.
    module_.callsIdle_.notify_all();
}

void ThrowUnableToInstantiate(const std::string_view className) {
    throw Runtime::Exception("Unable to instantiate " + std::string(className) + " Module.");
}

void ThrowExcludedFromBuild(const std::string_view moduleName, const std::string_view directive) {
    throw Runtime::NotSupportedException("The " + std::string(moduleName) +
                                         " Module has been excluded from the build using the preprocessing directive '" +
                                         std::string(directive) + "' and cannot be instantiated.");
}

}  // namespace Vesk::RUVO::ModuleApiBase
