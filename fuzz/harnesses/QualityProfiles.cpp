// The quality profile list asset: any file gives a list, or a FormatException naming the
// file; a list read is the list that reading it again gives.
#include <Runtime/Exceptions.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/ProfileList.hpp>
#include <Vesk/Tiles/ProfileManagerIntegration/ProfileManagerConfigurationApplier.hpp>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    using Vesk::Pemble::ProfileManagerIntegration::ProfileList;
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz-quality-profiles-" + std::to_string(::getpid()) + ".json");
    static const bool registered = [] {
        // The game's component types, as the game registers them before reading its list.
        Vesk::Tiles::ProfileManagerIntegration::ProfileManagerConfigurationApplier::RegisterCallbacks();
        return true;
    }();
    (void)registered;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        const auto list = ProfileList::Read(file);
        const auto again = ProfileList::Read(file);
        if (list == nullptr || again == nullptr || list->Profiles.size() != again->Profiles.size()) {
            std::abort();
        }
    } catch (const Runtime::FormatException& error) {
        if (std::string(error.what()).rfind(file.string(), 0) != 0) {
            std::abort();  // every refusal names the file first
        }
    }
    return 0;
}
