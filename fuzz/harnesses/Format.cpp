// Runtime::Format with any format text over the value kinds it formats, and
// DateTime::ParseIso over any text: a string or a FormatException.
#include <Runtime/DateTime.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/Format.hpp>
#include <Runtime/TimeSpan.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)Runtime::Format(text, 42, -7.25, "text", std::int64_t{-9000000000}, 0.1f, std::uint8_t{200});
    } catch (const Runtime::FormatException&) {
    }
    try {
        (void)Runtime::Format(text, Runtime::DateTime(2024, 2, 29, 13, 5, 9), Runtime::TimeSpan::FromSeconds(-3725.5));
    } catch (const Runtime::FormatException&) {
    }
    Runtime::DateTime parsed;
    if (Runtime::DateTime::TryParseIso(text, parsed)) {
        (void)Runtime::Format("{0:o} {0:u} {0:R}", parsed);
    }
    return 0;
}
