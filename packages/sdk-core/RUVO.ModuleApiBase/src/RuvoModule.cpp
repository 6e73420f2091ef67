#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

#include <algorithm>
#include <utility>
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
    if (callsInFlight_ > 0 && InsideCallOnThisThread()) {
        freeDeferred_ = true;  // this thread's own call is still on the stack
        return;
    }
    callsIdle_.wait(lock, [this] { return callsInFlight_ == 0; });
    lock.unlock();
    Release();
}

void RuvoModule::Release() {
    ReleaseUnmanagedResources();
    nativeInstancePtr_ = 0;
    library_.reset();
}

bool RuvoModule::InsideCallOnThisThread() const {
    return std::find(enteredModules.begin(), enteredModules.end(), this) != enteredModules.end();
}

RuvoModule::CallScope::CallScope(const RuvoModule& module, const std::string_view moduleName) : module_(module) {
    {
        const std::lock_guard lock(module.callsMutex_);
        if (module.disposed_.load() || module.nativeInstancePtr_.load() == 0) {
            throw Runtime::ObjectDisposedException("Cannot access a disposed object.\nObject name: '" +
                                                   std::string(moduleName) + "'.");
        }
        ++module.callsInFlight_;
    }
    enteredModules.push_back(&module);
}

RuvoModule::CallScope::~CallScope() {
    enteredModules.erase(std::find(enteredModules.rbegin(), enteredModules.rend(), &module_).base() - 1);
    bool freeNow = false;
    {
        const std::lock_guard lock(module_.callsMutex_);
        --module_.callsInFlight_;
        if (module_.callsInFlight_ == 0) {
            freeNow = std::exchange(module_.freeDeferred_, false);
            // Under the lock: the disposing thread may free the module as soon as it wakes.
            module_.callsIdle_.notify_all();
        }
    }
    if (freeNow) {
        const_cast<RuvoModule&>(module_).Release();
    }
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
