// The binary debug-session reader: any bytes give a session, none (another kind of
// payload) or a FormatException naming the file; never a read outside its buffers, an
// allocation past the length cap, a hang or a leak.
#include <Runtime/Exceptions.hpp>
#include <Vesk/Stageflow/Debugger/StorageManagers.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    using Vesk::Stageflow::BinaryStorageManager;
    try {
        (void)BinaryStorageManager::ReadFileBytes(std::span<const std::uint8_t>(data, size), "fuzz.stageflowbin");
    } catch (const Runtime::FormatException&) {
    }
    // The payload decoder on its own, without the compression in front of it.
    try {
        (void)BinaryStorageManager::Decode(std::span<const std::uint8_t>(data, size), "fuzz.payload");
    } catch (const Runtime::FormatException&) {
    }
    return 0;
}
