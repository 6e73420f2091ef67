// The level reader: any text gives a level (possibly unplayable, reported) or a
// FormatException naming the level and the field; never a crash or a hang.
#include <Engine/Debug.hpp>
#include <Pemble/Tiles/Gameplay/LevelConfig.hpp>
#include <Pemble/Tiles/Gameplay/LevelManager.hpp>
#include <Runtime/Exceptions.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    static const bool quiet = [] {
        Engine::Debug::SetConsoleOutput(false);
        return true;
    }();
    (void)quiet;
    Pemble::Tiles::LevelConfig level;
    level.name = "fuzz_level";
    try {
        level.LoadJson(std::string(reinterpret_cast<const char*>(data), size));
        Pemble::Tiles::LevelLibrary::CheckPlayable(level);
    } catch (const Runtime::FormatException&) {
    }
    return 0;
}
