// The SDK run configuration asset as start-up loads it: any file gives a configuration;
// a refused file is one error line naming the file, and no member's text value reaches
// the log, whatever the member (an API key pasted into a number member included): a value
// is shown if changing its letters and digits changes what is logged.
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

// The first characters of every text value given to a member (a name of letters), and
// where they stand in the text.
struct KeyText {
    std::size_t at;
    std::string text;
};

std::vector<KeyText> KeyTexts(const std::string_view text) {
    std::vector<KeyText> keys;
    for (std::size_t at = text.find('"'); at != std::string_view::npos; at = text.find('"', at + 1)) {
        std::size_t value = at + 1;
        while (value < text.size() && std::isalpha(static_cast<unsigned char>(text[value]))) {
            ++value;  // the member's name, as in "mediationApiKeyIos"
        }
        if (value == at + 1) {
            continue;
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
            keys.push_back(KeyText{value + 1, std::string(rest)});
        }
    }
    return keys;
}

// The text with the letters and digits of every key value changed (case swapped, digits
// moved on by one), which reads the same way: a log line that still shows a key's text
// took it from elsewhere (the file's name, a member's name, the reader's own words).
std::string WithKeysChanged(std::string text, const std::vector<KeyText>& keys) {
    for (const KeyText& key : keys) {
        for (std::size_t i = key.at; i < key.at + key.text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (std::isdigit(c)) {
                text[i] = static_cast<char>('0' + (c - '0' + 1) % 10);
            } else if (std::isalpha(c)) {
                text[i] = static_cast<char>(std::islower(c) ? std::toupper(c) : std::tolower(c));
            }
        }
    }
    return text;
}

std::vector<std::string> Load(const std::filesystem::path& file, const std::string_view text,
                              std::vector<std::string>& lines, std::vector<std::string>& errors) {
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
    std::vector<std::string> all = lines;
    all.insert(all.end(), errors.begin(), errors.end());
    return all;
}

bool Shows(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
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
    const std::vector<std::string> logged = Load(file, text, lines, errors);
    const std::vector<KeyText> keys = KeyTexts(text);
    if (keys.empty()) {
        return 0;
    }
    const std::vector<std::string> loggedChanged = Load(file, WithKeysChanged(std::string(text), keys), lines, errors);
    for (const KeyText& key : keys) {
        const std::string changed = WithKeysChanged(key.text, {KeyText{0, key.text}});
        if (changed != key.text && Shows(logged, key.text) && !Shows(loggedChanged, key.text)) {
            std::abort();  // a secret reached the log
        }
    }
    return 0;
}
