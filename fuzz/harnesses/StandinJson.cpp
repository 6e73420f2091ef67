// The stand-ins' JSON reader (their stores, the bundled catalog and A/B list): any text
// either gives a value whose written text reads back to the same text, or a runtime_error
// naming the byte position. Any text stored as a string member is written as JSON that
// reads back: unchanged when it is well-formed UTF-8.
#include <AccountStandin/Json.hpp>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using AccountStandin::Json;

void ReadAndWriteBack(const std::string& text) {
    Json value;
    try {
        value = Json::Parse(text);
    } catch (const std::runtime_error& fault) {
        const std::string what = fault.what();
        if (what.find("at byte") == std::string::npos && what.find("allowed") == std::string::npos &&
            what.find("nesting") == std::string::npos) {
            std::abort();  // a refusal must say where or why
        }
        return;
    }
    const std::string once = value.Dump();
    if (Json::Parse(once).Dump() != once) {
        std::abort();
    }
}

void WriteAndReadBack(const std::string& text) {
    const std::string written = Json(Json::Object{{"t", Json(text)}}).Dump();
    const std::string back = Json::Parse(written).Text("t");  // never refused
    bool wellFormed = true;
    try {
        (void)nlohmann::json(text).dump();
    } catch (const nlohmann::json::type_error&) {
        wellFormed = false;
    }
    if ((wellFormed && back != text) || Json(Json::Object{{"t", Json(back)}}).Dump() != written) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadAndWriteBack(text);
    WriteAndReadBack(text);
    return 0;
}
