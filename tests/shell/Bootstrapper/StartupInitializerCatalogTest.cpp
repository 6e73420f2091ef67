/*
 * Checks how JSON text becomes a list of start-up steps and how a step's ordering declarations
 * become metadata. Each catalog test registers two step types, one by its class and one through a
 * factory that reads a field, then feeds text or a file to the catalog. Bad lists are table-driven
 * and must give the expected exception type and message. The registrations are static, so the
 * fixture resets them on both sides of each test.
 */
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "BootstrapperFixture.hpp"
#include "Vesk/Bootstrapping/InitializeOrder.hpp"
#include "Vesk/Bootstrapping/StartupInitializerCatalog.hpp"

using Vesk::Bootstrapping::InitializeAfterAttribute;
using Vesk::Bootstrapping::InitializeBeforeAttribute;
using Vesk::Bootstrapping::StartupInitializer;
using Vesk::Bootstrapping::StartupInitializerCatalog;
using Vesk::Bootstrapping::StartupInitializerMetadata;

namespace BootstrapperTest {
namespace {

class StartupInitializerCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartupInitializerCatalog::ResetForTests();
        StartupInitializerCatalog::Register<StepA>("StepA");
        // The factory gets the step's own JSON object. A missing "frames" gives 0, while a value
        // of the wrong type makes value() throw, which the "many" case below relies on.
        StartupInitializerCatalog::Register("StepB", [](const nlohmann::json& fields) {
            auto step = std::make_shared<StepB>();
            step->frames = fields.value("frames", 0);
            return step;
        });
    }
    void TearDown() override { StartupInitializerCatalog::ResetForTests(); }
};

TEST_F(StartupInitializerCatalogTest, ReadsStepsInListOrderWithTheirFields) {
    // The null entry stays in the result as an empty pointer, so later steps keep their list
    // positions; the runner skips such entries.
    const auto steps = StartupInitializerCatalog::FromJson(
        R"({ "initializers": [ { "type": "StepB", "frames": 3 }, null, { "type": "StepA" } ] })");
    ASSERT_EQ(steps.size(), 3u);
    ASSERT_NE(std::dynamic_pointer_cast<StepB>(steps[0]), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<StepB>(steps[0])->frames, 3);
    EXPECT_EQ(steps[1], nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<StepA>(steps[2]), nullptr);
}

TEST_F(StartupInitializerCatalogTest, LoadsAFile) {
    const auto path = std::filesystem::temp_directory_path() / "startup_catalog_test.json";
    std::ofstream(path) << R"({ "initializers": [ { "type": "StepA" } ] })";
    EXPECT_EQ(StartupInitializerCatalog::LoadFile(path).size(), 1u);
    std::filesystem::remove(path);
    // The same path, now without a file, gives a read error and not the format error used for bad
    // content.
    EXPECT_THROW(StartupInitializerCatalog::LoadFile(path), Runtime::InvalidOperationException);
}

// The flag tells which exception is expected: an unregistered type is a missing key, while the
// other faults are format errors.
struct BadList {
    const char* text;
    const char* message;
    bool unknownType;
};

class StartupInitializerCatalogErrors : public StartupInitializerCatalogTest,
                                        public ::testing::WithParamInterface<BadList> {};

TEST_P(StartupInitializerCatalogErrors, NamesTheFault) {
    const BadList& bad = GetParam();
    try {
        StartupInitializerCatalog::FromJson(bad.text);
        FAIL() << "no exception for " << bad.text;
    } catch (const Runtime::KeyNotFoundException& error) {
        EXPECT_TRUE(bad.unknownType);
        EXPECT_STREQ(error.what(), bad.message);
    } catch (const Runtime::FormatException& error) {
        EXPECT_FALSE(bad.unknownType);
        // Finding the message at position 0 makes this a prefix check. Some messages end in a
        // colon with further detail after it, which is left uncompared.
        EXPECT_EQ(std::string(error.what()).rfind(bad.message, 0), 0u) << error.what();
    }
}

// Positions in the messages count null entries: in the list with a null first, the object without
// a type is step 1. "StepB" is registered, so its text value for "frames" reaches the factory and
// fails there.
INSTANTIATE_TEST_SUITE_P(
    Lists, StartupInitializerCatalogErrors,
    ::testing::Values(BadList{"{ \"initializers\": [", "Start-up step list is not valid JSON: ", false},
                      BadList{"[]", "Start-up step list has no \"initializers\" array", false},
                      BadList{"{ \"initializers\": {} }", "Start-up step list has no \"initializers\" array", false},
                      BadList{"{ \"initializers\": [ 3 ] }", "Start-up step 0 is not an object", false},
                      BadList{"{ \"initializers\": [ null, { \"frames\": 1 } ] }",
                              "Start-up step 1 has no \"type\" text", false},
                      BadList{"{ \"initializers\": [ { \"type\": \"StepB\", \"frames\": \"many\" } ] }",
                              "Start-up step 0 (\"StepB\") has a bad field: ", false},
                      BadList{"{ \"initializers\": [ { \"type\": \"StepZ\" } ] }",
                              "Start-up step 0 names the unregistered type \"StepZ\"", true}));

// Declares two classes to run after and one to run before, so that both the order within a list
// and the split between the lists can be checked.
class OrderedStep final : public StartupInitializer {
public:
    Engine::Routine Init() override { co_return; }
    std::vector<InitializeAfterAttribute> InitializeAfter() const override {
        return {{typeid(StepA)}, {typeid(StepB)}};
    }
    std::vector<InitializeBeforeAttribute> InitializeBefore() const override { return {{typeid(StepC)}}; }
};

TEST(StartupInitializerMetadataTest, FromAStepHoldsItsDeclarationsInOrder) {
    const OrderedStep step;
    const auto metadata = StartupInitializerMetadata::FromStep(step);
    EXPECT_EQ(metadata.Type, std::type_index(typeid(OrderedStep)));
    EXPECT_EQ(metadata.MustRunAfter, (std::vector<std::type_index>{typeid(StepA), typeid(StepB)}));
    EXPECT_EQ(metadata.MustRunBefore, (std::vector<std::type_index>{typeid(StepC)}));

    // The declarations are virtual methods and need an object to be called on. Made from the type
    // alone, the metadata holds the same class but empty lists, even though this class declares
    // both.
    const auto bare = StartupInitializerMetadata::FromType<OrderedStep>();
    EXPECT_EQ(bare.Type, std::type_index(typeid(OrderedStep)));
    EXPECT_TRUE(bare.MustRunAfter.empty());
    EXPECT_TRUE(bare.MustRunBefore.empty());
}

}  // namespace
}  // namespace BootstrapperTest
