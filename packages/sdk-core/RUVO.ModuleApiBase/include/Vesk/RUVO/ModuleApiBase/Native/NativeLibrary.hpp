#pragma once
// A native SDK library loaded with dlopen by absolute path, as on a device: never linked,
// so a missing library is a clear construction error of the module that needs it.
//
// The path: $VESK_RUVO_LIBRARY_DIR/<name>.so when that variable is set; otherwise the
// first of <exe dir>, <exe dir>/lib, <exe dir>/../lib and <exe dir>/../../lib that holds
// the file. Loads of one name share one handle. Once loaded, a library stays mapped until
// the process ends, as on a device: the handle goes with the last module holding it, the
// code and thread-local storage do not. An instance never freed is kept reachable
// (KeepUntilExit).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <Runtime/Exceptions.hpp>

namespace Vesk::RUVO::ModuleApiBase::Native {

class DllNotFoundException : public Runtime::Exception {
public:
    using Runtime::Exception::Exception;
};

class EntryPointNotFoundException : public Runtime::Exception {
public:
    using Runtime::Exception::Exception;
};

class NativeLibrary {
public:
    static constexpr const char* kDirectoryVariable = "VESK_RUVO_LIBRARY_DIR";

    // Loads "libruvo-logger" and the like; throws DllNotFoundException naming the path.
    static std::shared_ptr<NativeLibrary> Load(std::string_view libraryName);
    // Where Load looks for the library.
    static std::string ResolvePath(std::string_view libraryName);
    // Keeps the library loaded, and the instance made from it reachable, until the process
    // ends: an instance never freed may still run threads in the library's code.
    static void KeepUntilExit(std::shared_ptr<NativeLibrary> library, std::intptr_t instance);

    ~NativeLibrary();
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;

    // The exported function; throws EntryPointNotFoundException when it is missing.
    template <typename Function>
    Function Symbol(const char* name) const {
        return reinterpret_cast<Function>(RawSymbol(name));
    }
    const std::string& Path() const noexcept { return path_; }

private:
    NativeLibrary(std::string path, void* handle) : path_(std::move(path)), handle_(handle) {}
    void* RawSymbol(const char* name) const;

    std::string path_;
    void* handle_;
};

}  // namespace Vesk::RUVO::ModuleApiBase::Native
