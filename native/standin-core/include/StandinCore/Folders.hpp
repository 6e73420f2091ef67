#pragma once
// The SDK folder a root-directory module was made with, asked of that library (loaded by
// the bindings, next to the stand-in asking); "" when there is no module or no such library.
// Header-only and inline with hidden visibility, so each stand-in finds the library beside
// its own file.
#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "ruvo_root_dir_provider.h"

namespace StandinCore {

enum class Folder : std::int32_t { Cache = 0, Synced = 1, NonSynced = 2, GameAssets = 3, Shared = 4 };

inline std::string FolderOf(const void* rootDirProvider, const Folder folder) {
    if (rootDirProvider == nullptr) {
        return "";
    }
    Dl_info self{};
    if (dladdr(reinterpret_cast<const void*>(&FolderOf), &self) == 0 || self.dli_fname == nullptr) {
        return "";
    }
    const std::filesystem::path library =
        std::filesystem::path(self.dli_fname).parent_path() / "libruvo-root-dir-provider.so";
    void* const handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (handle == nullptr) {
        return "";
    }
    using TextOf = const char* (*)(const RootDirProviderModule*, int32_t);
    const auto textOf = reinterpret_cast<TextOf>(dlsym(handle, "ruvo_root_dir_provider_standin_text"));
    std::string path;
    if (textOf != nullptr) {
        const char* const text =
            textOf(static_cast<const RootDirProviderModule*>(rootDirProvider), static_cast<int32_t>(folder));
        path = text != nullptr ? text : "";
    }
    dlclose(handle);
    return path;
}

}  // namespace StandinCore
