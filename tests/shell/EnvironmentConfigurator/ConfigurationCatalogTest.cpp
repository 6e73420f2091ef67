/*
 * Feeds JSON text to ConfigurationCatalog and checks the typed objects, or the exception, that
 * come back. The catalog works through static calls, so the fixture resets it around the test body
 * and registers SampleConfiguration before the body runs. Good lists are checked by casting
 * entries to their concrete class. Faulty lists run through a parameterized suite that pairs an
 * input with its expected message and exception type.
 */
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include <memory>
#include <string>

#include "Vesk/EnvironmentConfigurator/Core/ConfigurationCatalog.hpp"
#include "Vesk/EnvironmentConfigurator/Runtime/SampleConfiguration.hpp"

using Vesk::EnvironmentConfigurator::Core::ConfigurationCatalog;
using Vesk::EnvironmentConfigurator::Runtime::SampleConfiguration;

namespace {

class ConfigurationCatalogTest : public ::testing::Test {
protected:
    // The reset has to come first: a registration made before it would not be sure to survive into
    // the test body.
    void SetUp() override {
        ConfigurationCatalog::ResetForTests();
        SampleConfiguration::RegisterConfigurationType();
    }
    void TearDown() override { ConfigurationCatalog::ResetForTests(); }
};

TEST_F(ConfigurationCatalogTest, ReadsTheBaseFieldsAndTheAssetsOwn) {
    const auto configs = ConfigurationCatalog::FromJson(R"({ "configs": [
        { "type": "SampleConfiguration", "Environment": "Staging", "AvailableAtRuntime": true,
          "overriddenProperties": ["aConfigurationItem"], "propertiesExposedToBuildScripts": [],
          "aConfigurationItem": "value" },
        { "type": "SampleConfiguration" } ] })");
    ASSERT_EQ(configs.size(), 2u);
    // FromJson returns base pointers, so the cast also proves that the "type" text picked the
    // concrete class. The null check is an ASSERT because the lines below dereference the result.
    const auto full = std::dynamic_pointer_cast<SampleConfiguration>(configs[0]);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->Environment, "Staging");
    EXPECT_TRUE(full->AvailableAtRuntime);
    EXPECT_EQ(full->overriddenProperties, (std::vector<std::string>{"aConfigurationItem"}));
    EXPECT_EQ(full->aConfigurationItem, "value");
    // Absent members keep their defaults.
    const auto bare = std::dynamic_pointer_cast<SampleConfiguration>(configs[1]);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->aConfigurationItem, "");
    EXPECT_EQ(bare->Environment, "");
    EXPECT_FALSE(bare->AvailableAtRuntime);
}

struct BadList {
    // The message is compared whole when unknownType is true and as a prefix otherwise.
    const char* text;
    const char* message;
    bool unknownType;
};

// Deriving from the fixture gives the cases its registration: "SampleConfiguration" is known to
// the catalog, "Missing" is not.
class ConfigurationCatalogErrors : public ConfigurationCatalogTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(ConfigurationCatalogErrors, NamesTheFault) {
    const BadList& bad = GetParam();
    // Any exception type other than the two caught here escapes and fails the test.
    try {
        ConfigurationCatalog::FromJson(bad.text);
        FAIL() << "no exception for " << bad.text;
    } catch (const Runtime::KeyNotFoundException& error) {
        EXPECT_TRUE(bad.unknownType);
        EXPECT_STREQ(error.what(), bad.message);
    } catch (const Runtime::FormatException& error) {
        EXPECT_FALSE(bad.unknownType);
        // rfind with start position 0 can match only at the front, so a result of 0 means "starts
        // with". Messages such as "not valid JSON: " go on with detail that the table leaves open.
        EXPECT_EQ(std::string(error.what()).rfind(bad.message, 0), 0u) << error.what();
    }
}

// The number in a message is the zero-based position of the entry. Of two bad entries, { {}, {} },
// the first is reported as 0; with a good entry ahead of it, the unregistered type is reported as
// 1.
INSTANTIATE_TEST_SUITE_P(
    Lists, ConfigurationCatalogErrors,
    ::testing::Values(
        BadList{"{ \"configs\": [ { ", "Configuration list is not valid JSON: ", false},
        BadList{"{ \"assets\": [] }", "Configuration list has no \"configs\" array", false},
        BadList{"{ \"configs\": [ null ] }", "Configuration 0: Configuration entry is not an object", false},
        BadList{"{ \"configs\": [ {}, {} ] }", "Configuration 0: Configuration entry has no \"type\" text", false},
        BadList{"{ \"configs\": [ { \"type\": \"SampleConfiguration\", \"Environment\": 5 } ] }",
                "Configuration 0: Configuration \"SampleConfiguration\" has a bad field: ", false},
        BadList{"{ \"configs\": [ { \"type\": \"SampleConfiguration\" }, { \"type\": \"Missing\" } ] }",
                "Configuration 1: Configuration entry names the unregistered type \"Missing\"", true}));

TEST_F(ConfigurationCatalogTest, AnUnreadableFileIsAnError) {
    EXPECT_THROW(ConfigurationCatalog::LoadFile("/nonexistent/environment.json"), Runtime::InvalidOperationException);
}

}  // namespace
