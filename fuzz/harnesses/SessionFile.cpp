// The binary debug-session reader: any bytes give a session or a FormatException naming
// the file (a payload that is no session is one); a session only from a length field
// within the cap; never a read outside its buffers, an allocation past the length cap, a
// hang or a leak. The payload decoder alone gives a session, none or the same exception.
#include <bzlib.h>

#include <Runtime/Exceptions.hpp>
#include <Vesk/Stageflow/Debugger/StorageManagers.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    using Vesk::Stageflow::BinaryStorageManager;
    try {
        (void)BinaryStorageManager::ReadFileBytes(std::span<const std::uint8_t>(data, size), "fuzz.stageflowbin");
        const std::uint32_t n = static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
                                static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
        if (n > static_cast<std::uint32_t>(BinaryStorageManager::kMaxSessionBytes)) {
            __builtin_trap();  // a length past the cap was decompressed
        }
        // What the stream holds must itself be a session, not something read as one.
        std::vector<char> payload(n + 1);
        unsigned int length = n + 1;
        if (BZ2_bzBuffToBuffDecompress(payload.data(), &length, reinterpret_cast<char*>(const_cast<std::uint8_t*>(data + 4)),
                                       static_cast<unsigned int>(size - 4), 0, 0) != BZ_OK ||
            length != n ||
            !BinaryStorageManager::Decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(payload.data()), n),
                                          "fuzz.payload")) {
            __builtin_trap();
        }
    } catch (const Runtime::FormatException& error) {
        if (std::string_view(error.what()).find("fuzz.stageflowbin") == std::string_view::npos) {
            __builtin_trap();
        }
    }
    // The payload decoder on its own, without the compression in front of it.
    try {
        (void)BinaryStorageManager::Decode(std::span<const std::uint8_t>(data, size), "fuzz.payload");
    } catch (const Runtime::FormatException&) {
    }
    return 0;
}
