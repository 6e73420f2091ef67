// The start-up step list: any text gives steps or a documented error.
#include <Runtime/Exceptions.hpp>
#include <Vesk/Bootstrapping/StartupInitializerCatalog.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProviderInitializer.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

// Passes the raw bytes to the step list parser as text and drops what it returns. Two exception
// types count as a proper refusal; anything else that escapes ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    // Done on the first input only, and before parsing, so a list can name this type.
    static const bool registered = [] {
        Vesk::EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer::RegisterStartupType();
        return true;
    }();
    (void)registered;
    try {
        (void)Vesk::Bootstrapping::StartupInitializerCatalog::FromJson(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Runtime::FormatException&) {
    } catch (const Runtime::KeyNotFoundException&) {
    }
    return 0;
}
