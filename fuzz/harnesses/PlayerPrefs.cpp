// Stored settings: any prefs.json gives values or defaults, and saving never throws and
// writes a file that reads back.
#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/PlayerPrefs.hpp>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        Engine::Debug::SetConsoleOutput(false);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    const std::filesystem::path& folder = Folder();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove(entry.path());
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(folder / "prefs.json", std::ios::binary) << text;
    Engine::Reset();
    Engine::Application::SetPersistentDataPathForTests(folder.string());
    (void)Engine::PlayerPrefs::GetInt("level");
    (void)Engine::PlayerPrefs::GetFloat("MusicVolume");
    (void)Engine::PlayerPrefs::GetString("name");
    // The input's own bytes as a stored text (often not UTF-8), then a save and a reload.
    Engine::PlayerPrefs::SetString("fuzz", text.substr(0, 64));
    if (!Engine::PlayerPrefs::Save()) {
        std::abort();  // a plain folder the game owns: a save must succeed
    }
    Engine::Reset();
    Engine::Application::SetPersistentDataPathForTests(folder.string());
    if (!Engine::PlayerPrefs::HasKey("fuzz")) {
        std::abort();  // what was saved must read back
    }
    return 0;
}
