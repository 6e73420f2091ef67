/*
 * Decides by name which types may be created, using an optional white list and an optional black
 * list. Load fills both from text files in a folder under the engine's persistent data path, then
 * adds names from an intent extra to the black list. An absent list differs from an empty one:
 * without a white list every name passes, with an empty one none does.
 */
#include "Vesk/RUVOInitializer/InitializationConfig.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <Android/CurrentActivity.hpp>
#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <FileIo/FileIo.hpp>

namespace Vesk::RUVOInitializer {

namespace {

// Far above any list of module names; a larger file is refused before it is read.
constexpr std::uint64_t MaxListBytes = 64 * 1024;

// The list's lines, or none when there is no list; one that is there but cannot be read
// is said in the log and counts as none.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& file) {
    const FileIo::ReadResult read = FileIo::ReadBounded(file.string(), MaxListBytes);
    if (!read.Ok()) {
        if (read.status != FileIo::ReadStatus::Missing) {
            Engine::Debug::LogError("InitializationConfig: " + read.error + "; the list is not used");
        }
        // No list is nullopt, not an empty vector, which as a white list would refuse every name.
        return std::nullopt;
    }
    std::istringstream in(read.content);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // getline removes only the line feed, so a file with CRLF endings yields "Ads\r", which
        // would not match "Ads". Stripping before the empty test also drops blank CRLF lines.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The list must hold a value; both callers test that first. Names must match exactly, including
// case.
bool Contains(const std::optional<std::vector<std::string>>& list, const std::string& name) {
    return std::find(list->begin(), list->end(), name) != list->end();
}

}  // namespace

std::filesystem::path InitializationConfig::Folder() {
    return std::filesystem::path(Engine::Application::persistentDataPath()) / FolderName;
}

void InitializationConfig::Load() {
    whiteList_.reset();
    blackList_.reset();
    whiteList_ = ReadLines(Folder() / WhiteListFileName);
    blackList_ = ReadLines(Folder() / BlackListFileName);
    const std::optional<std::string> extra = ::Android::CurrentActivity::GetStringExtra(BlackListIntentExtra);
    if (!extra) {
        return;
    }
    // The extra adds to the file's names, or starts a list of its own when there was no file.
    // "Ads,Store" adds two names; nothing is trimmed around the commas.
    if (!blackList_) {
        blackList_.emplace();
    }
    std::stringstream names(*extra);
    for (std::string name; std::getline(names, name, ',');) {
        blackList_->push_back(name);
    }
}

bool InitializationConfig::IsWhitelisted(const std::string& typeName) {
    return !whiteList_ || Contains(whiteList_, typeName);
}

bool InitializationConfig::IsBlacklisted(const std::string& typeName) {
    return blackList_ && Contains(blackList_, typeName);
}

void InitializationConfig::SaveWhiteList(const std::vector<std::string>& list) { Save(whiteList_, list, WhiteListFileName); }

void InitializationConfig::SaveBlackList(const std::vector<std::string>& list) { Save(blackList_, list, BlackListFileName); }

void InitializationConfig::Save(std::optional<std::vector<std::string>>& kept, const std::vector<std::string>& list,
                                const char* const fileName) {
    // Saving an empty list means having no list, so an empty white list lets every name pass.
    if (list.empty()) {
        kept.reset();
        return;
    }
    kept = list;
    std::error_code error;
    // With the error_code overload a failure does not throw; the file then fails to open and the
    // stream test below logs it. The list in memory is already in force by then.
    std::filesystem::create_directories(Folder(), error);
    const std::filesystem::path file = Folder() / fileName;
    std::ofstream out(file, std::ios::trunc);
    for (const std::string& name : list) {
        out << name << '\n';
    }
    if (!out) {
        Engine::Debug::LogError("InitializationConfig: " + file.string() + " could not be written");
    }
}

void InitializationConfig::DeleteListConfigs() {
    std::error_code error;
    if (std::filesystem::is_directory(Folder(), error)) {
        std::filesystem::remove(Folder() / WhiteListFileName, error);
        std::filesystem::remove(Folder() / BlackListFileName, error);
    }
    whiteList_.reset();
    blackList_.reset();
}

void InitializationConfig::ResetForTests() {
    whiteList_.reset();
    blackList_.reset();
}

}  // namespace Vesk::RUVOInitializer
