#pragma once
// A stand-in's state file: one JSON object under one of the SDK's folders, read once and
// written atomically (temporary file, flush, rename) after every change. Without a folder
// (a module made without the root-directory module) the state lives in memory only. A
// file that cannot be read is kept aside as "<name>.unreadable" and the stand-in starts
// from an empty state.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "AccountStandin/Json.hpp"
#include "ruvo_root_dir_provider.h"

namespace AccountStandin {

enum class Folder { Cache = 0, Synced = 1, NonSynced = 2, GameAssets = 3, Shared = 4 };

// The folder the root-directory library was made with, asked of that library (already
// loaded by the bindings, next to this one); "" when there is none.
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
        const char* const text = textOf(static_cast<const RootDirProviderModule*>(rootDirProvider),
                                        static_cast<int32_t>(folder));
        path = text != nullptr ? text : "";
    }
    dlclose(handle);
    return path;
}

class Store {
public:
    Store() = default;
    Store(const std::string& folder, const std::string& name) {
        if (!folder.empty()) {
            path_ = std::filesystem::path(folder) / name;
        }
        Load();
    }

    Json& Data() { return data_; }
    const std::filesystem::path& Path() const { return path_; }

    // Writes the state; answers false when the file could not be written (the state stays).
    bool Save() const {
        if (path_.empty()) {
            return true;
        }
        std::error_code error;
        std::filesystem::create_directories(path_.parent_path(), error);
        const std::filesystem::path temporary = path_.string() + ".tmp" + std::to_string(getpid());
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << data_.Dump();
            out.flush();
            if (!out) {
                out.close();
                std::filesystem::remove(temporary, error);
                return false;
            }
        }
        std::filesystem::rename(temporary, path_, error);
        if (error) {
            std::filesystem::remove(temporary, error);
            return false;
        }
        return true;
    }

private:
    void Load() {
        data_ = Json(Json::Object{});
        std::error_code error;
        if (path_.empty() || !std::filesystem::exists(path_, error)) {
            return;
        }
        try {
            if (!std::filesystem::is_regular_file(path_)) {
                throw std::runtime_error("not a regular file");
            }
            std::ifstream in(path_, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            Json parsed = Json::Parse(text.str());
            if (!parsed.IsObject()) {
                throw std::runtime_error("not an object");
            }
            data_ = std::move(parsed);
        } catch (const std::exception&) {
            std::filesystem::rename(path_, path_.string() + ".unreadable", error);
            data_ = Json(Json::Object{});
        }
    }

    std::filesystem::path path_;
    Json data_;
};

// Random draws for ids and keys (never logged).
inline std::mt19937_64& Random() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

// A fresh positive id below 2^53, so it survives any JSON reader.
inline std::int64_t NewUserId() {
    return static_cast<std::int64_t>(Random()() & ((std::uint64_t{1} << 53) - 1)) + 1;
}

// A fresh session key: 32 random bytes as hex.
inline std::string NewSessionKey() {
    static constexpr char Hex[] = "0123456789abcdef";
    std::random_device device;
    std::string key;
    for (int i = 0; i < 32; ++i) {
        const unsigned byte = device() & 0xffu;
        key += Hex[byte >> 4];
        key += Hex[byte & 0xfu];
    }
    return key;
}

}  // namespace AccountStandin
