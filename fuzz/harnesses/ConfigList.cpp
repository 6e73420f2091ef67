// The configuration asset list: any text gives configurations or a documented error.
#include <Runtime/Exceptions.hpp>
#include <Vesk/EnvironmentConfigurator/Core/ConfigFields.hpp>
#include <Vesk/EnvironmentConfigurator/Core/ConfigurationCatalog.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/SampleConfiguration.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// A configuration with number fields, read as the game's configurations read theirs.
class NumbersConfiguration final : public Vesk::EnvironmentConfigurator::Core::BaseGameConfig {
public:
    // The base reads its own fields from the same object first. Each member's current value goes
    // in as the last argument and the result replaces it.
    void ReadJson(const nlohmann::json& fields) override {
        BaseGameConfig::ReadJson(fields);
        appId = Vesk::EnvironmentConfigurator::Core::NumberField(fields, "appId", appId);
        ratio = Vesk::EnvironmentConfigurator::Core::NumberField(fields, "ratio", ratio);
        port = Vesk::EnvironmentConfigurator::Core::NumberField(fields, "port", port);
    }
    // Three different number types put different ranges to the test: 70000 fits appId but not
    // port.
    std::int32_t appId = 0;
    float ratio = 0.0f;
    std::uint16_t port = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    using Vesk::EnvironmentConfigurator::Core::ConfigurationCatalog;
    // A static initializer runs once per process, so the types are registered before the first
    // input is read and not again for the thousands that follow.
    static const bool registered = [] {
        Vesk::EnvironmentConfigurator::Runtime::SampleConfiguration::RegisterConfigurationType();
        ConfigurationCatalog::Register<NumbersConfiguration>("Numbers");
        return true;
    }();
    (void)registered;
    // The result is dropped, as only the outcome matters. Just these two exception types are
    // accepted; any other leaves the function and the fuzzer reports it.
    try {
        (void)ConfigurationCatalog::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Runtime::FormatException&) {
    } catch (const Runtime::KeyNotFoundException&) {
    }
    return 0;
}
