// The SDK run configuration asset as start-up loads it: any file gives a configuration;
// a refused file is one error line naming the file, and no API key text reaches the log.
#include <Engine/Debug.hpp>
#include <Vesk/RUVOInitializer/Configs/RuvoRunConfiguration.hpp>

#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The first characters of every value given to a member whose name holds "ApiKey".
std::vector<std::string> KeyTexts(const std::string_view text) {
    std::vector<std::string> keys;
    for (std::size_t at = text.find("ApiKey"); at != std::string_view::npos; at = text.find("ApiKey", at + 1)) {
        std::size_t value = at + 6;
        while (value < text.size() && std::isalpha(static_cast<unsigned char>(text[value]))) {
            ++value;  // the rest of the member's name, as in "mediationApiKeyIos"
        }
        if (value >= text.size() || text[value] != '"') {
            continue;
        }
        ++value;
        while (value < text.size() && (text[value] == ' ' || text[value] == ':' || text[value] == '\t')) {
            ++value;
        }
        if (value >= text.size() || text[value] != '"') {
            continue;
        }
        const std::string_view rest = text.substr(value + 1, 12);
        if (rest.size() == 12 && rest.find_first_of("\"\\") == std::string_view::npos) {
            keys.emplace_back(rest);
        }
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz-run-configuration-" + std::to_string(::getpid()) + ".json");
    static std::vector<std::string> lines;
    static std::vector<std::string> errors;
    static const Engine::Debug::MessageHandler listener = [](const std::string& condition, const std::string&,
                                                            const Engine::LogType type) {
        (type == Engine::LogType::Error ? errors : lines).push_back(condition);
    };
    static const bool listening = [] {
        Engine::Debug::SetConsoleOutput(false);
        Engine::Debug::logMessageReceived.Add(listener);
        return true;
    }();
    (void)listening;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    lines.clear();
    errors.clear();
    const auto configuration = Vesk::RUVOInitializer::RuvoRunConfiguration::Load(file);
    if (configuration == nullptr || errors.size() > 1) {
        std::abort();
    }
    for (const std::string& error : errors) {
        if (error.find(file.string()) == std::string::npos) {
            std::abort();  // the error names the file
        }
    }
    lines.insert(lines.end(), errors.begin(), errors.end());
    for (const std::string& line : lines) {
        for (const std::string& key : KeyTexts(text)) {
            if (line.find(key) != std::string::npos) {
                std::abort();  // a secret reached the log
            }
        }
    }
    return 0;
}
