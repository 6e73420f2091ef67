#include <gmock/gmock.h>
#include "ruvo_file_system.h"
#include "ruvo_root_dir_provider.h"
#include "ruvo_url_launcher.h"

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/AndroidActivityProvider/API/AndroidActivityProvider.hpp>
#include <Vesk/RUVO/AndroidInfo/API/AndroidInfo.hpp>
#include <Vesk/RUVO/FileSystem/API/FileSystem.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>
#include <Vesk/RUVO/UrlLauncher/API/UrlLauncher.hpp>

#include <functional>
#include <memory>
#include <string>

namespace {

using Vesk::RUVO::AndroidActivityProvider::API::AndroidActivityProvider;
using Vesk::RUVO::AndroidInfo::API::AndroidInfo;
using Vesk::RUVO::FileSystem::API::FileSystem;
using Vesk::RUVO::ModuleApiBase::RuvoModule;
using Vesk::RUVO::RootDirProvider::API::RootDirProvider;
using Vesk::RUVO::UrlLauncher::API::UrlLauncher;

// One row of the suite. The prefix is glued between ruvo_ and the entry's suffix, so file_system
// leads to ruvo_file_system_standin_free_count; a wrong prefix therefore breaks the lookup and not
// the module under test.
struct ModuleCase {
    const char* library;
    const char* prefix;  // of the stand-in's control entries
    const char* failureText;
    std::function<std::unique_ptr<RuvoModule>()> make;  // every dependency null
};

// Lets the test framework print a failing parameter as its library name.
std::ostream& operator<<(std::ostream& out, const ModuleCase& c) { return out << c.library; }

class PointerModuleTest : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(PointerModuleTest, NullBlockThrowsTheModuleTextAndFreesNothing) {
    const ModuleCase& c = GetParam();
    const TestSupport::StandinLibrary library(c.library);
    const auto frees = library.Get<int32_t (*)()>((std::string("ruvo_") + c.prefix + "_standin_free_count").c_str());
    // The counter belongs to the library and not to one module, so the tests compare against a
    // reading taken first and do not expect an absolute number.
    const int32_t before = frees();
    // Arms a failure for the next instantiation only, so it has to come directly before the
    // factory call.
    library.Get<void (*)()>((std::string("ruvo_") + c.prefix + "_standin_fail_next_instantiate").c_str())();
    try {
        c.make();
        // FAIL returns from the test body without throwing, so the handler below does not swallow
        // it.
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), c.failureText);
    }
    // A constructor that got no instance has nothing to give back; a higher count would mean that
    // it freed a null block.
    EXPECT_EQ(frees(), before);
}

TEST_P(PointerModuleTest, DisposeFreesTheInstanceOnce) {
    const ModuleCase& c = GetParam();
    const TestSupport::StandinLibrary library(c.library);
    const auto frees = library.Get<int32_t (*)()>((std::string("ruvo_") + c.prefix + "_standin_free_count").c_str());
    const int32_t before = frees();
    const auto module = c.make();
    EXPECT_TRUE(module->IsNativeInstanceAvailable());
    module->Dispose();
    // The second call must do nothing: the count may rise by one in total, and the module must
    // then report no native instance.
    module->Dispose();
    EXPECT_EQ(frees(), before + 1);
    EXPECT_FALSE(module->IsNativeInstanceAvailable());
}

INSTANTIATE_TEST_SUITE_P(
    Modules, PointerModuleTest,
    ::testing::Values(
        ModuleCase{"libruvo-root-dir-provider", "root_dir_provider", "Unable to instantiate RootDirProvider Module.",
                   [] { return std::make_unique<RootDirProvider>(nullptr, "c", "s", "n", "g", "h"); }},
        ModuleCase{"libruvo-file-system", "file_system", "Unable to instantiate FileSystem Module.",
                   [] { return std::make_unique<FileSystem>(nullptr, nullptr, nullptr); }},
        ModuleCase{"libruvo-url-launcher", "url_launcher", "Unable to instantiate UrlLauncher Module.",
                   [] { return std::make_unique<UrlLauncher>(nullptr, nullptr); }},
        ModuleCase{"libruvo-android-info", "android_info", "Unable to instantiate AndroidInfo Module.",
                   [] { return std::make_unique<AndroidInfo>(nullptr, nullptr, nullptr); }},
        ModuleCase{"libruvo-android-activity-provider", "android_activity_provider",
                   "Unable to instantiate AndroidActivityProvider Module.",
                   [] { return std::make_unique<AndroidActivityProvider>(nullptr, 0); }}));

TEST(ActivityDependencyTest, ActivityProviderReachesFileSystemAndUrlLauncherAsItsInstanceOrNull) {
    const TestSupport::StandinLibrary fsLibrary("libruvo-file-system");
    const TestSupport::StandinLibrary launcherLibrary("libruvo-url-launcher");
    const auto fsDependency = fsLibrary.Get<decltype(&ruvo_file_system_standin_dependency)>("ruvo_file_system_standin_dependency");
    const auto launcherDependency =
        launcherLibrary.Get<decltype(&ruvo_url_launcher_standin_dependency)>("ruvo_url_launcher_standin_dependency");

    // Only the address of this local matters. It serves as a unique non-zero activity handle that
    // GetActivity must return unchanged.
    int activityObject = 0;
    AndroidActivityProvider provider(nullptr, reinterpret_cast<std::intptr_t>(&activityObject));
    EXPECT_EQ(provider.GetActivity(), reinterpret_cast<std::intptr_t>(&activityObject));

    FileSystem withProvider(nullptr, nullptr, &provider);
    FileSystem withoutProvider(nullptr, nullptr, nullptr);
    UrlLauncher launcher(nullptr, nullptr);
    const auto blockOf = [](const RuvoModule& m) { return reinterpret_cast<const void*>(m.NativeInstancePtr()); };
    // Dependencies are counted from 0, so index 2 is the third constructor argument. The library
    // must have received the provider's native instance and not the address of the C++ wrapper.
    EXPECT_EQ(fsDependency(static_cast<const FileSystemModule*>(blockOf(withProvider)), 2), blockOf(provider));
    EXPECT_EQ(fsDependency(static_cast<const FileSystemModule*>(blockOf(withoutProvider)), 2), nullptr);
    EXPECT_EQ(launcherDependency(static_cast<const UrlLauncherModule*>(blockOf(launcher)), 1), nullptr);
    // The provider goes last because withProvider was built on its native instance.
    launcher.Dispose();
    withoutProvider.Dispose();
    withProvider.Dispose();
    provider.Dispose();
}

// All five directories are strings, so swapping two of them would still compile. Five different
// values, read back by position, expose such a swap.
TEST(RootDirProviderTest, DirectoriesReachTheLibraryInOrder) {
    const TestSupport::StandinLibrary library("libruvo-root-dir-provider");
    const auto text = library.Get<decltype(&ruvo_root_dir_provider_standin_text)>("ruvo_root_dir_provider_standin_text");
    RootDirProvider module(nullptr, "/d/cache", "/d/synced", "/d/nonSynced", "/assets", "/d/shared");
    const auto* const block = reinterpret_cast<const RootDirProviderModule*>(module.NativeInstancePtr());
    EXPECT_STREQ(text(block, 0), "/d/cache");
    EXPECT_STREQ(text(block, 1), "/d/synced");
    EXPECT_STREQ(text(block, 2), "/d/nonSynced");
    EXPECT_STREQ(text(block, 3), "/assets");
    EXPECT_STREQ(text(block, 4), "/d/shared");
    module.Dispose();
}

}  // namespace
