// Number fields of configuration assets: a value the field cannot hold is an error that
// names the field and the file, never a wrapped or cast value.
#include <gmock/gmock.h>

#include <Runtime/Exceptions.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "Vesk/EnvironmentConfigurator/Core/ConfigFields.hpp"
#include "Vesk/EnvironmentConfigurator/Core/ConfigurationCatalog.hpp"

using Vesk::EnvironmentConfigurator::Core::BaseGameConfig;
using Vesk::EnvironmentConfigurator::Core::ConfigurationCatalog;
using Vesk::EnvironmentConfigurator::Core::NumberField;

namespace {

// Pairs a signed 32-bit field with an unsigned 16-bit one, so that sign and width limits can both
// be crossed.
class NumbersConfig final : public BaseGameConfig {
public:
    void ReadJson(const nlohmann::json& fields) override {
        BaseGameConfig::ReadJson(fields);
        appId = NumberField(fields, "appId", appId);
        port = NumberField(fields, "port", port);
    }
    std::int32_t appId = 0;
    std::uint16_t port = 0;
};

class ConfigInputTest : public ::testing::Test {
protected:
    // Registrations are static and outlive a test, so they are cleared before and after each one.
    void SetUp() override {
        ConfigurationCatalog::ResetForTests();
        ConfigurationCatalog::Register<NumbersConfig>("Numbers");
    }
    void TearDown() override { ConfigurationCatalog::ResetForTests(); }
};

// The json text is a single field without braces; the test places it inside a complete
// configuration.
struct BadField {
    const char* json;
    const char* message;
};

class BadConfigFieldTest : public ConfigInputTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadConfigFieldTest, NamesTheFieldAndTheFile) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("configs-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary and closes with this statement, so LoadFile sees the finished
    // text.
    std::ofstream(path) << R"({"configs":[{"type":"Numbers",)" << GetParam().json << "}]}";
    try {
        ConfigurationCatalog::LoadFile(path);
        FAIL() << GetParam().json << " was read";
    } catch (const Runtime::FormatException& error) {
        // The error must give the file first and then the configuration's position, which is 0 for
        // the only entry.
        EXPECT_THAT(error.what(), ::testing::StartsWith(path.string() + ": Configuration 0: "));
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().message));
    }
    std::filesystem::remove(path);
}

// Each value would turn into a plausible one if it were simply converted: 4294967297 is 2^32 + 1
// and would wrap to 1 in 32 bits, -1 would become port 65535 and 65536 would become port 0. 1e300
// has no 32-bit counterpart at all.
INSTANTIATE_TEST_SUITE_P(Fields, BadConfigFieldTest,
                         ::testing::Values(BadField{R"("appId":1e300)", "appId: 1e+300 is not a whole number"},
                                           BadField{R"("appId":4294967297)", "appId: 4294967297 is not"},
                                           BadField{R"("port":-1)", "port: -1 is not a non-negative"},
                                           BadField{R"("port":65536)", "port: 65536 is not"}));

// The counterpart to the rejected values: a negative number is fine for the signed field, and 8080
// lies within the port's range of 0 to 65535.
TEST_F(ConfigInputTest, NumbersThatFitAreRead) {
    const auto configs = ConfigurationCatalog::FromJson(R"({"configs":[{"type":"Numbers","appId":-7,"port":8080}]})");
    ASSERT_EQ(configs.size(), 1u);
    const auto numbers = std::dynamic_pointer_cast<NumbersConfig>(configs[0]);
    // Stops the test if the entry has another class, since the lines below dereference the
    // pointer.
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->appId, -7);
    EXPECT_EQ(numbers->port, 8080);
}

}  // namespace
