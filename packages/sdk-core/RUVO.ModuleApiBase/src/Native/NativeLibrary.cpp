/*
 * Finds, opens and shares native libraries by resolved path. Load works out the path, returns a
 * live object for it if one exists, and otherwise opens the library and remembers it weakly. Users
 * hold shared pointers and look up functions through RawSymbol. KeepUntilExit stores a strong
 * reference in a list that is never destroyed. One mutex guards both the weak map and that list.
 */
#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace Vesk::RUVO::ModuleApiBase::Native {

namespace {

struct Cache {
    std::mutex mutex;
    // Weak entries do not keep a library object alive; once its last user lets go, the next Load
    // opens the path again.
    std::map<std::string, std::weak_ptr<NativeLibrary>> loaded;
    // Never destroyed: at exit a kept library must not close under its own threads.
    using Kept = std::vector<std::pair<std::shared_ptr<NativeLibrary>, std::intptr_t>>;
    Kept* kept = new Kept();
};

Cache& LibraryCache() {
    static Cache cache;
    return cache;
}

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the working directory stands in for the executable's folder.
    if (error) {
        return std::filesystem::current_path(error);
    }
    return exe.parent_path();
}

}  // namespace

std::string NativeLibrary::ResolvePath(const std::string_view libraryName) {
    const std::string file = std::string(libraryName) + ".so";
    // A non-empty directory variable wins outright: its path is returned without checking that the
    // file exists.
    if (const char* directory = std::getenv(kDirectoryVariable); directory != nullptr && *directory != '\0') {
        return std::filesystem::absolute(std::filesystem::path(directory) / file).lexically_normal().string();
    }
    const std::filesystem::path exeDir = ExecutableDirectory();
    // For an executable in /opt/app/bin these are /opt/app/bin, /opt/app/bin/lib, /opt/app/lib and
    // /opt/lib, tried in that order.
    const std::filesystem::path candidates[] = {exeDir / file, exeDir / "lib" / file, exeDir / ".." / "lib" / file,
                                                exeDir / ".." / ".." / "lib" / file};
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.lexically_normal().string();
        }
    }
    // With no match, the first candidate is returned, so the failure appears in Load with a
    // concrete path in its message.
    return candidates[0].lexically_normal().string();
}

std::shared_ptr<NativeLibrary> NativeLibrary::Load(const std::string_view libraryName) {
    const std::string path = ResolvePath(libraryName);
    auto& cache = LibraryCache();
    // Held across dlopen, so two threads asking for the same path get one shared object.
    const std::lock_guard lock(cache.mutex);
    if (auto existing = cache.loaded[path].lock()) {
        return existing;
    }
    // RTLD_NODELETE: as on a device, a library once loaded stays mapped for the life of
    // the process. Unloading one would leave its thread-local blocks and any thread still
    // in its code pointing at unmapped memory.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* reason = dlerror();
        throw DllNotFoundException("Unable to load native library '" + std::string(libraryName) + "' from " + path +
                                   ": " + (reason != nullptr ? reason : "unknown error"));
    }
    std::shared_ptr<NativeLibrary> library(new NativeLibrary(path, handle));
    cache.loaded[path] = library;
    return library;
}

// RuvoModule's destructor calls this when its instance was never disposed. The instance value is
// merely stored beside the library; nothing here frees it.
void NativeLibrary::KeepUntilExit(std::shared_ptr<NativeLibrary> library, const std::intptr_t instance) {
    auto& cache = LibraryCache();
    const std::lock_guard lock(cache.mutex);
    cache.kept->emplace_back(std::move(library), instance);
}

// Drops this handle's reference; with RTLD_NODELETE the library itself stays mapped.
NativeLibrary::~NativeLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

void* NativeLibrary::RawSymbol(const char* name) const {
    dlerror();
    void* symbol = dlsym(handle_, name);
    // A null address is treated as a missing export, so callers never receive a null pointer.
    if (symbol == nullptr) {
        throw EntryPointNotFoundException("Unable to find an entry point named '" + std::string(name) +
                                          "' in native library " + path_ + ".");
    }
    return symbol;
}

}  // namespace Vesk::RUVO::ModuleApiBase::Native
