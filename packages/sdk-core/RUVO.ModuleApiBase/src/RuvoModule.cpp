#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

#include <string>

#include <Runtime/Exceptions.hpp>

namespace Vesk::RUVO::ModuleApiBase {

RuvoModule::~RuvoModule() {
    if (!disposed_.load() && nativeInstancePtr_.load() != 0) {
        Native::NativeLibrary::KeepUntilExit(std::move(library_), nativeInstancePtr_.load());
    }
}

void RuvoModule::Dispose(const bool /*disposing*/) {
    if (disposed_.exchange(true)) {
        return;
    }
    // Disposed first: whatever the free runs (queued tasks, callbacks) already sees it.
    ReleaseUnmanagedResources();
    nativeInstancePtr_ = 0;
    library_.reset();
}

void RuvoModule::ThrowIfDisposed(const std::string_view moduleName) const {
    if (!IsNativeInstanceAvailable()) {
        throw Runtime::ObjectDisposedException("Cannot access a disposed object.\nObject name: '" +
                                               std::string(moduleName) + "'.");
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
