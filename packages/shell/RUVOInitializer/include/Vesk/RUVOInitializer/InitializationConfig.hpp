#pragma once
// White and black lists of module type names, kept in <persistent data>/ruvoInitializer as
// "whitelist" and "blacklist" (one name per line). Load also appends to the black list the
// comma-separated names of the current activity's intent extra "RUVOInitializerBlacklist".
// The start-up does not consult them; they are kept for tools. Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Vesk::RUVOInitializer {

class InitializationConfig {
public:
    static constexpr const char* FolderName = "ruvoInitializer";
    static constexpr const char* WhiteListFileName = "whitelist";
    static constexpr const char* BlackListFileName = "blacklist";
    static constexpr const char* BlackListIntentExtra = "RUVOInitializerBlacklist";

    static std::filesystem::path Folder();

    // Forgets both lists, reads each file that exists, then appends the intent extra's names.
    static void Load();
    // True without a white list, else membership.
    static bool IsWhitelisted(const std::string& typeName);
    // False without a black list, else membership.
    static bool IsBlacklisted(const std::string& typeName);
    // An empty list forgets the list and leaves the file alone; otherwise keeps a copy and
    // writes the file (creating the folder).
    static void SaveWhiteList(const std::vector<std::string>& list);
    static void SaveBlackList(const std::vector<std::string>& list);
    // Deletes both files when the folder exists, and forgets both lists.
    static void DeleteListConfigs();

    static void ResetForTests();

private:
    static void Save(std::optional<std::vector<std::string>>& kept, const std::vector<std::string>& list,
                     const char* fileName);

    static inline std::optional<std::vector<std::string>> whiteList_;
    static inline std::optional<std::vector<std::string>> blackList_;
};

}  // namespace Vesk::RUVOInitializer
