/*
 * Writes JSON profile lists to a temporary folder, reads them with ProfileList::Read and checks
 * the profiles built and the errors thrown. The JSON names component classes by type string, so
 * the fixture registers those classes before a test reads a list; it also clears the shared
 * ProfileManager on both sides of a test. Broken lists run as parameters through a fixture derived
 * from the same base. The last test goes past the reader: it gives a valid list to a scene
 * component and follows the manager's registered profiles while the object is enabled, a scene is
 * loaded and the object is disabled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>

#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>
#include <Engine/SceneManager.hpp>
#include <Runtime/Exceptions.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/GeneralSettingsComponent.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/ProfileList.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/RenderScaleComponent.hpp>
#include <Vesk/Performance/ProfileComponentTypes.hpp>
#include <Vesk/Performance/ProfileManager.hpp>

namespace {

using namespace Vesk::Performance;
using namespace Vesk::Pemble::ProfileManagerIntegration;
using ::testing::HasSubstr;

class ProfileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileComponentTypes::Register<GeneralSettingsComponent>();
        ProfileComponentTypes::Register<RenderScaleComponent>();
        ProfileManager::ResetForTests();
        folder_ = std::filesystem::temp_directory_path() /
                  ("profile-list-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // For a parameterised test the name holds a slash, as in "NameTheFileAndTheField/NotJson",
        // so the path can be two new levels deep; create_directories makes both, where
        // create_directory would fail.
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        ProfileManager::ResetForTests();
        Engine::Reset();
        // remove_all deletes a symbolic link itself and not what it points to, so the link to
        // /dev/zero made below can go with the rest of the folder.
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path Write(const std::string& text) const {
        const std::filesystem::path path = folder_ / "List.json";
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the path reaches the reader.
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path folder_;
};

// Holds one value of each kind the reading test checks: TargetFPS leaves out overrideState, the
// second component is inactive, and the two priority numbers, 100 and 2, add up to the 102
// expected.
constexpr const char* TierList = R"({
  "Profiles": [
    {
      "name": "Low tier",
      "BasePriority": 100,
      "PriorityOffset": 2,
      "components": [
        {"type": "Vesk.Pemble.ProfileManagerIntegration.GeneralSettingsComponent",
         "parameters": {"Quality": {"overrideState": true, "value": 1}, "TargetFPS": {"value": 30}}},
        {"type": "Vesk.Pemble.ProfileManagerIntegration.RenderScaleComponent", "Active": false,
         "parameters": {"MaxResolution": {"overrideState": true, "value": [1280, 720]}}}
      ],
      "condition": {"comparisonsWithOr": [
        {"Comparisons": [{"field": 7, "comparison": 4, "value": {"IntValue": 3}}]}
      ]}
    }
  ]
})";

TEST_F(ProfileListTest, ReadsProfilesComponentsParametersAndConditions) {
    const std::shared_ptr<ProfileList> list = ProfileList::Read(Write(TierList));
    ASSERT_EQ(list->Profiles.size(), 1u);
    const Profile& profile = *list->Profiles[0];
    EXPECT_EQ(profile.name(), "Low tier");
    EXPECT_EQ(profile.Priority(), 102);
    std::shared_ptr<GeneralSettingsComponent> general;
    // A fatal check, because the lines after it dereference the pointer that TryGet fills in.
    ASSERT_TRUE(profile.TryGet(general));
    EXPECT_EQ(general->Quality->Value(), QualitySetting::Low);
    EXPECT_TRUE(general->Quality->OverrideState());
    EXPECT_EQ(general->TargetFPS->Value(), TargetFPS::_30);
    // A parameter without overrideState still takes its value, here 30, but does not count as
    // overriding.
    EXPECT_FALSE(general->TargetFPS->OverrideState());
    std::shared_ptr<RenderScaleComponent> scale;
    // TryGet finds the component although the list makes it inactive, so a caller that cares must
    // look at Active itself.
    ASSERT_TRUE(profile.TryGet(scale));
    EXPECT_FALSE(scale->Active);
    EXPECT_EQ(scale->MaxResolution->Value(), glm::ivec2(1280, 720));
    ASSERT_EQ(profile.condition.comparisonsWithOr.size(), 1u);
    EXPECT_EQ(profile.condition.comparisonsWithOr[0].Comparisons[0].field, DeviceSpecField::DeviceTier);
    EXPECT_EQ(profile.condition.comparisonsWithOr[0].Comparisons[0].value.IntValue, 3);
}

// The name becomes the suffix of the test name, so it must be unique and made of letters, digits
// or underscores. The last member is a piece of the expected message, which is a field path in
// some cases and plain wording in others.
struct BadList {
    const char* name;
    const char* text;
    const char* field;
};

// ProfileListTest is already a ::testing::Test, so only WithParamInterface is added; TestWithParam
// would bring in a second Test base.
class ProfileListErrors : public ProfileListTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(ProfileListErrors, NameTheFileAndTheField) {
    const std::filesystem::path path = Write(GetParam().text);
    try {
        (void)ProfileList::Read(path);
        // Reached only when Read returns normally. An exception of another type is not caught
        // here, and GoogleTest reports it as a failure of its own.
        FAIL() << "no error";
    } catch (const Runtime::FormatException& error) {
        EXPECT_THAT(error.what(), HasSubstr(path.string()));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().field));
    }
}

// Indices in the expected paths count from zero. Offsets of 100 and -1 are both refused, while
// TierList's offset of 2 is accepted. In DuplicateClass each entry is valid alone, so the error
// comes from adding the second one to a profile that already has that class.
INSTANTIATE_TEST_SUITE_P(
    Lists, ProfileListErrors,
    ::testing::Values(
        BadList{"NotJson", "{", "not JSON"}, BadList{"NoProfiles", "{}", "Profiles"},
        BadList{"UnknownClass", R"({"Profiles":[{"components":[{"type":"Nope"}]}]})", "Profiles[0].components[0].type"},
        BadList{"UnknownParameter",
                R"({"Profiles":[{"components":[{"type":"Vesk.Pemble.ProfileManagerIntegration.RenderScaleComponent",
                    "parameters":{"Scale":{"value":1}}}]}]})",
                "parameters.Scale"},
        BadList{"QualityOutOfRange",
                R"({"Profiles":[{"components":[{"type":"Vesk.Pemble.ProfileManagerIntegration.GeneralSettingsComponent",
                    "parameters":{"Quality":{"value":9}}}]}]})",
                "parameters.Quality"},
        BadList{"OffsetOutOfRange", R"({"Profiles":[{"PriorityOffset":100}]})", "Profiles[0].PriorityOffset"},
        BadList{"NegativeOffset", R"({"Profiles":[{"PriorityOffset":-1}]})", "Profiles[0].PriorityOffset"},
        BadList{"UnknownField",
                R"({"Profiles":[{"condition":{"comparisonsWithOr":[{"Comparisons":[{"field":42,"comparison":0,"value":{}}]}]}}]})",
                "Comparisons[0].field"},
        BadList{"DuplicateClass",
                R"({"Profiles":[{"components":[{"type":"Vesk.Pemble.ProfileManagerIntegration.RenderScaleComponent"},
                    {"type":"Vesk.Pemble.ProfileManagerIntegration.RenderScaleComponent"}]}]})",
                "Component already exists in the profile"},
        BadList{"TooDeep", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
                "nests"}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing but a regular file within the cap is read: each other kind is an error naming
// the file and the reason, and none blocks or fills memory.
TEST_F(ProfileListTest, OnlyARegularFileWithinTheCapIsAList) {
    const std::filesystem::path pipe = folder_ / "Pipe.json";
    // A plain open for reading would wait here for a writer that does not come, so a reader that
    // opened the pipe that way would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path device = folder_ / "Zero.json";
    // The link's own name ends in .json, yet the expected reason is a device: the kind is judged
    // on the target, while the message names the link.
    std::filesystem::create_symlink("/dev/zero", device);
    const std::filesystem::path huge = folder_ / "Huge.json";
    // Creates the empty file, since resize_file works only on one that exists.
    std::ofstream{huge};
    // 1 << 30 is 1073741824 bytes, 1024 times the cap of 1048576. Growing a file this way writes
    // no data where the file system supports sparse files.
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
    for (const auto& [path, reason] : std::initializer_list<std::pair<std::filesystem::path, const char*>>{
             {folder_, "(a folder)"}, {pipe, "(a pipe)"}, {device, "(a device)"}, {huge, "more than the 1048576 allowed"}}) {
        try {
            (void)ProfileList::Read(path);
            // ADD_FAILURE does not leave the function, unlike FAIL, so the remaining paths are
            // still tried.
            ADD_FAILURE() << path << " was read";
        } catch (const Runtime::FormatException& error) {
            // folder_ is the beginning of the other three paths, so the quotes make sure that the
            // whole path is matched and not just its start.
            EXPECT_THAT(error.what(), HasSubstr("'" + path.string() + "'"));
            EXPECT_THAT(error.what(), HasSubstr(reason));
        }
    }
}

TEST_F(ProfileListTest, RegistrationSurvivesSceneLoadsAndRegistersWhileEnabled) {
    auto list = ProfileList::Read(Write(TierList));
    Engine::GameObject& object = Engine::GameObject::Create("Quality profiles");
    // Deactivated before the component is added, so that profilesContainer is already set when the
    // component is first enabled by SetActive(true).
    object.SetActive(false);
    auto& registration = object.AddComponent<ProfileListRegistration>();
    registration.profilesContainer = list;
    object.SetActive(true);
    EXPECT_EQ(ProfileManager::Instance().RegisteredProfiles().size(), 1u);
    EXPECT_EQ(ProfileManager::Instance().ApplyCount(), 1);

    // Tells whether the component still exists after the load. The check must come before object
    // is used again, since a plain reference to a destroyed object would dangle.
    const Engine::Ref<ProfileListRegistration> handle(registration);
    Engine::SceneManager::RegisterScene("Next", [](Engine::Scene&) {});
    Engine::SceneManager::LoadScene("Next", Engine::LoadSceneMode::Single);
    // Runs one whole frame after the Single load, so the checks also cover what the loop does in
    // that frame.
    Engine::StepFrames(1, 1.0f / 60.0f);
    ASSERT_TRUE(handle);
    EXPECT_EQ(ProfileManager::Instance().RegisteredProfiles().size(), 1u);
    object.SetActive(false);
    EXPECT_TRUE(ProfileManager::Instance().RegisteredProfiles().empty());
    // The count was 1 after enabling, so the scene load and the disabling together add exactly one
    // more Apply.
    EXPECT_EQ(ProfileManager::Instance().ApplyCount(), 2);
}

}  // namespace
