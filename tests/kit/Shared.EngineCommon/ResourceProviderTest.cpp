/*
 * Covers how a project path becomes a resource name and how an asset is then loaded by that name.
 * The path tests call a static function on text alone; the loading tests reset the engine before
 * and after themselves. Loading is checked in a form that throws on failure and in an asynchronous
 * form, which returns an operation that has already ended and carries either the asset or the
 * exception.
 */
#include <gtest/gtest.h>

#include <Engine/EngineLoop.hpp>
#include <Engine/Resources.hpp>
#include <Runtime/Exceptions.hpp>

#include <memory>
#include <string>

#include "Vesk/Shared/EngineCommon/Implementations/EngineResourcesResourceProvider.hpp"

using Vesk::Shared::EngineCommon::Implementations::EngineResourcesResourceProvider;
using PathText = EngineResourcesResourceProvider::PathText;

namespace {

// ResolvePath takes and returns shared const strings, so the text is wrapped going in and copied
// coming out. A refused path leaves as an exception before the dereference.
std::string Resolve(const std::string& path) {
    return *EngineResourcesResourceProvider::ResolvePath(std::make_shared<const std::string>(path));
}

struct ResolveCase {
    std::string path;
    std::string resolved;
};

class ResolvePathTable : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolvePathTable, ResolvesToTheResourceName) { EXPECT_EQ(Resolve(GetParam().path), GetParam().resolved); }

// The cut falls after the first "Resources/", so "a/Resources/b/Resources/c.asset" keeps
// "b/Resources/c". A dot starts an extension only in the last segment and with text behind it,
// which leaves "icons.large/Star" and "Star." whole. Lower-case "resources" is not cut, though its
// ".png" still goes. Backslashes separate segments too and are kept as they are.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResolvePathTable,
    ::testing::Values(ResolveCase{"Assets/Resources/Textures/Box.png", "Textures/Box"},
                      ResolveCase{"UI/icons.large/Star", "UI/icons.large/Star"},
                      ResolveCase{"Icons/Star.", "Icons/Star."},
                      ResolveCase{"a/Resources/b/Resources/c.asset", "b/Resources/c"},
                      ResolveCase{"Assets\\Resources\\Textures\\Box.png", "Textures\\Box"},
                      ResolveCase{"", ""},
                      ResolveCase{"Assets/resources/Box.png", "Assets/resources/Box"}));

TEST(ResolvePath, APathThatNeedsNoChangeIsTheSameTextObject) {
    const PathText path = std::make_shared<const std::string>("Textures/Box");
    // Compares the shared pointers and not the characters, so an equal copy would fail.
    EXPECT_EQ(EngineResourcesResourceProvider::ResolvePath(path), path);
}

TEST(ResolvePath, AcceptsExactly1024CharactersAfterTheCutAndRefuses1025) {
    // The limit applies to the resolved name. The inputs are 1028 and 1029 characters long with
    // their extension, and 1024 and 1025 without it.
    EXPECT_EQ(Resolve(std::string(1024, 'a') + ".png").size(), 1024U);
    try {
        Resolve(std::string(1025, 'a') + ".png");
        FAIL() << "no error";
    } catch (const Runtime::NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "Implement normal check for too long paths");
    }
}

class UnsafePaths : public ::testing::TestWithParam<std::string> {};

TEST_P(UnsafePaths, AreRefusedWithAnErrorNamingThePath) {
    try {
        Resolve(GetParam());
        FAIL() << "no error";
    } catch (const Runtime::ArgumentException& error) {
        // The message has to contain the path as it was given, so that a log shows which request
        // was refused.
        EXPECT_NE(std::string(error.what()).find(GetParam()), std::string::npos) << error.what();
        EXPECT_EQ(error.ParamName(), "path");
    }
}

// The first three are rooted: a leading slash, a network share and a drive letter. The others
// climb, one of them after the "Resources/" cut and one with both kinds of slash, so ".." must be
// recognised next to either separator.
INSTANTIATE_TEST_SUITE_P(AbsoluteOrClimbing, UnsafePaths,
                         ::testing::Values("/etc/passwd", "\\\\server\\share\\x", "C:/Windows/x", "../secret",
                                           "Assets/Resources/../../secret.txt", "Levels/..\\..\\x"));

// Two dots climb only as a segment of their own. Here the last dot starts the extension, and the
// pair inside the name stays.
TEST(ResolvePath, ADotDotInsideANameIsNoClimb) { EXPECT_EQ(Resolve("Levels/a..b.json"), "Levels/a..b"); }

class ResourceProviderTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(ResourceProviderTest, LoadsByTheResolvedName) {
    // Registered under the short name, so the load by project path below succeeds only if the path
    // is resolved first.
    Engine::Resources::Register<Engine::TextAsset>("Levels/One", std::make_shared<Engine::TextAsset>("One", "{}"));
    EngineResourcesResourceProvider provider;
    const auto text = provider.Load<std::shared_ptr<Engine::TextAsset>>("Assets/Resources/Levels/One.json");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "{}");
}

TEST_F(ResourceProviderTest, AMissingAssetNamesBothPaths) {
    EngineResourcesResourceProvider provider;
    try {
        provider.Load<std::shared_ptr<Engine::TextAsset>>("Assets/Resources/Levels/None.json");
        FAIL() << "no error";
    } catch (const Runtime::Exception& error) {
        EXPECT_STREQ(error.what(), "Asset not found at: \"Levels/None\" (originalPath = \"Assets/Resources/Levels/None.json\")");
    }
}

TEST_F(ResourceProviderTest, LoadAsyncOfAMissingAssetIsAlreadyFailedWithTheError) {
    EngineResourcesResourceProvider provider;
    // The type asked for is the shared pointer that the caller receives, not the bare asset type.
    const auto loading = provider.LoadOfTypeAsync(typeid(std::shared_ptr<Engine::TextAsset>), "Levels/None");
    EXPECT_EQ(loading->State(), Vesk::Shared::Common::AsyncState::Failed);
    // The pointer form of any_cast gives null when the context holds another type, so the
    // assertion below reports it and no bad_any_cast is thrown.
    const auto* const error = std::any_cast<std::exception_ptr>(&loading->Context());
    ASSERT_NE(error, nullptr);
    try {
        // An exception_ptr shows its message only after it is thrown again.
        std::rethrow_exception(*error);
    } catch (const Runtime::Exception& thrown) {
        EXPECT_STREQ(thrown.what(), "Asset not found at: \"Levels/None\" (originalPath = \"Levels/None\")");
    }
}

TEST_F(ResourceProviderTest, LoadAsyncOfAPresentAssetIsAlreadyFinished) {
    Engine::Resources::Register<Engine::TextAsset>("Levels/One", std::make_shared<Engine::TextAsset>("One", "{}"));
    EngineResourcesResourceProvider provider;
    const auto loading = provider.LoadAsync<std::shared_ptr<Engine::TextAsset>>("Levels/One.json");
    // No frame is stepped before this check. It is an ASSERT because the result is read next,
    // which makes sense only after success.
    ASSERT_EQ(loading->State(), Vesk::Shared::Common::AsyncState::Succeeded);
    EXPECT_EQ(loading->Result()->text(), "{}");
}

TEST_F(ResourceProviderTest, AnUnregisteredAssetTypeIsAnInvalidCast) {
    EngineResourcesResourceProvider provider;
    // This test registers nothing under the name, yet the error concerns the type, so an
    // unsupported type is reported ahead of a missing asset.
    EXPECT_THROW(provider.Load<std::shared_ptr<int>>("Levels/One"), Runtime::InvalidCastException);
}

}  // namespace
