/*
 * Follows a volume level between the settings popup's slider, the stored player preference and the
 * audio mixer. Preference and mixer hold decibels, while the slider holds whole steps from 0 to 4.
 * Tests put levels into the preferences before the service is set up, or move the slider
 * afterwards, and then read the other places back. Setup is a separate call because what happens
 * before it is tested too.
 */
#include <gmock/gmock.h>

#include <Engine/AudioMixer.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/PlayerPrefs.hpp>
#include <Engine/Templates.hpp>
#include <Vaula/Common/Events/VaulaInitPack.hpp>
#include <Vaula/Components/VaulaContainerPlayer.hpp>

#include <fstream>
#include <iterator>
#include <memory>

#include "Pemble/App/FirstScene.hpp"
#include "Pemble/App/SettingsPopup.hpp"
#include "Pemble/Shared/Audio/AudioService.hpp"
#include "ShellFixture.hpp"

namespace {

using Vesk::Pemble::Shared::AudioService;
using Vesk::Pemble::Shared::AudioVolumeController;
using Vesk::Pemble::Shared::IAudioService;

constexpr const char* Music = AudioService::MusicVolumeParameter;
constexpr const char* Sound = AudioService::SoundVolumeParameter;

class AudioVolumeTest : public ShellFixture {
protected:
    // The popup template must be registered before OpenPopup can instantiate it. The two mixer
    // parameters must be exposed, or the level reads fail.
    void SetUp() override {
        ShellFixture::SetUp();
        Vaula::VaulaContainerPlayer::RegisterTemplate();
        Pemble::App::SettingsPopup::RegisterTemplate();
        mixer = Engine::AudioMixer::Create("TestMixer");
        mixer->ExposeVolume(Music, mixer->AddGroup("Music", mixer->masterGroup()));
        mixer->ExposeVolume(Sound, mixer->AddGroup("Sound", mixer->masterGroup()));
        service = &Engine::GameObject::Create("Audio").AddComponent<AudioService>();
        // The deleter does nothing because the game object owns the component. The shared pointer
        // only lends it to the popup, and deleting through it would free the service twice.
        serviceHandle = std::shared_ptr<IAudioService>(service, [](IAudioService*) {});
    }

    void SetUpService() { service->Setup(std::make_shared<Vaula::VaulaInitPack>("Empty"), mixer); }

    // Makes a new popup at each call. To reopen an existing one, a test calls Open on it directly.
    Pemble::App::SettingsPopup& OpenPopup() {
        auto* const popup = Engine::InstantiateAs<Pemble::App::SettingsPopup>(Pemble::App::SettingsPopupTemplate);
        popup->Open(serviceHandle);
        return *popup;
    }

    static bool IsMuted(const AudioVolumeController& controller) {
        return controller.imgIcon->sprite() == controller.spriteDeActive;
    }

    float MixerLevel(const char* parameter) const {
        // 99 lies outside the levels used here, so a read that leaves the variable alone cannot
        // pass for a real one.
        float value = 99.0f;
        EXPECT_TRUE(mixer->GetFloat(parameter, value));
        return value;
    }

    std::shared_ptr<Engine::AudioMixer> mixer;
    AudioService* service = nullptr;
    std::shared_ptr<IAudioService> serviceHandle;
};

// With no stored level, Setup writes 0 dB. That is gain 1, which puts the slider at its top step,
// 4, and fills the bar.
TEST_F(AudioVolumeTest, FirstStartStoresFullLevelsAndOpensSlidersAtTheTop) {
    ASSERT_FALSE(Engine::PlayerPrefs::HasKey(Music));
    SetUpService();

    for (const char* parameter : {Music, Sound}) {
        SCOPED_TRACE(parameter);
        EXPECT_TRUE(Engine::PlayerPrefs::HasKey(parameter));
        EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat(parameter, 99.0f), 0.0f);
        EXPECT_FLOAT_EQ(MixerLevel(parameter), 0.0f);
    }
    const Pemble::App::SettingsPopup& popup = OpenPopup();
    for (const AudioVolumeController* controller : {popup.soundVolume.Get(), popup.musicVolume.Get()}) {
        EXPECT_FLOAT_EQ(controller->slider->value(), 4.0f);
        EXPECT_FLOAT_EQ(controller->imgFill->fillAmount(), 1.0f);
        EXPECT_FALSE(IsMuted(*controller));
    }
}

// The levels are stored before Setup, which must copy them to the mixer and not overwrite them
// with the defaults.
TEST_F(AudioVolumeTest, SetupReappliesStoredLevels) {
    Engine::PlayerPrefs::SetFloat(Music, -6.0f);
    Engine::PlayerPrefs::SetFloat(Sound, -120.0f);
    SetUpService();
    EXPECT_FLOAT_EQ(MixerLevel(Music), -6.0f);
    EXPECT_FLOAT_EQ(MixerLevel(Sound), -120.0f);
}

// Steps 1 to 4 give 20 * log10(step / 4) decibels: step 1 is gain 0.25, so -12.0412, and step 3 is
// gain 0.75, so -2.4988. Step 0 has no logarithm and uses -120. The fill is (step + 1) / 5, so
// step 1 shows 0.4, except that step 0 shows an empty bar.
struct StepCase {
    float step;
    float decibels;
    float fill;
    bool muted;
};

TEST_F(AudioVolumeTest, EachOfTheFiveStepsWritesItsLevelInDecibels) {
    SetUpService();
    AudioVolumeController& controller = *OpenPopup().soundVolume;
    const StepCase cases[] = {
        {0.0f, -120.0f, 0.0f, true}, {1.0f, -12.0412f, 0.4f, false}, {2.0f, -6.0206f, 0.6f, false},
        {3.0f, -2.4988f, 0.8f, false}, {4.0f, 0.0f, 1.0f, false},
    };
    // The slider opens at 4, so going upward from 0 makes every SetValue a real change, including
    // the last one from 3 to 4.
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.step);
        controller.slider->SetValue(c.step);
        EXPECT_NEAR(Engine::PlayerPrefs::GetFloat(Sound, 99.0f), c.decibels, 1e-3);
        EXPECT_NEAR(MixerLevel(Sound), c.decibels, 1e-3);
        EXPECT_FLOAT_EQ(controller.imgFill->fillAmount(), c.fill);
        EXPECT_EQ(IsMuted(controller), c.muted);
    }
    // The other channel is untouched.
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat(Music, 99.0f), 0.0f);
}

// The file is read right after the slider moves, so the write cannot wait for shutdown. Only the
// leading digits of -12.0412 are compared, which leaves the number's printed precision open.
TEST_F(AudioVolumeTest, MovedLevelIsSavedToTheSettingsFile) {
    SetUpService();
    OpenPopup().musicVolume->slider->SetValue(1.0f);
    ASSERT_TRUE(std::filesystem::exists(Engine::PlayerPrefs::FilePath()));
    std::ifstream file(Engine::PlayerPrefs::FilePath());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, ::testing::HasSubstr("MusicVolume"));
    EXPECT_THAT(text, ::testing::HasSubstr("-12.04"));
}

TEST_F(AudioVolumeTest, StoredLevelBetweenStepsDrawsTheNearestStep) {
    Engine::PlayerPrefs::SetFloat(Music, -3.0f);  // gain 0.708, slider 2.83
    SetUpService();
    const AudioVolumeController& controller = *OpenPopup().musicVolume;
    // The slider keeps whole steps.
    EXPECT_FLOAT_EQ(controller.slider->value(), 3.0f);
    // Follows the rounded step: (3 + 1) / 5 = 0.8. The stored level must stay at -3 dB and not
    // turn into step 3's -2.4988, or merely opening the popup would change the volume.
    EXPECT_FLOAT_EQ(controller.imgFill->fillAmount(), 0.8f);
    EXPECT_FALSE(IsMuted(controller));
    // Opening writes nothing.
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat(Music, 99.0f), -3.0f);
}

// Runtime and persistent listeners are counted separately. A second Open must not add another
// runtime listener, and it must also leave the persistent one in place, which is why that one
// still fires exactly once.
TEST_F(AudioVolumeTest, OpeningThePopupTwiceKeepsOneListener) {
    SetUpService();
    Pemble::App::SettingsPopup& popup = OpenPopup();
    int authoredCalls = 0;
    popup.soundVolume->slider->onValueChanged.AddPersistentListener([&authoredCalls](float) { ++authoredCalls; });
    popup.Open(serviceHandle);
    EXPECT_EQ(popup.soundVolume->slider->onValueChanged.GetListenerCount(), 1);
    EXPECT_EQ(popup.soundVolume->slider->onValueChanged.GetPersistentEventCount(), 1);
    popup.soundVolume->slider->SetValue(2.0f);
    EXPECT_EQ(authoredCalls, 1);
    EXPECT_NEAR(Engine::PlayerPrefs::GetFloat(Sound, 99.0f), -6.0206f, 1e-3);
}

// Before Setup the service has no mixer, so the level goes to the preferences alone. The read
// reports false and leaves the caller's variable as it was.
TEST_F(AudioVolumeTest, LevelSetBeforeSetupIsStoredAndUnreadable) {
    service->SetMixerFloat(Sound, -6.0f);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat(Sound, 99.0f), -6.0f);
    float value = 42.0f;
    EXPECT_FALSE(service->GetMixerFloat(Sound, value));
    EXPECT_FLOAT_EQ(value, 42.0f);
}

// A parameter that the mixer does not expose follows the same contract after Setup: false, with
// the output untouched.
TEST_F(AudioVolumeTest, UnknownParameterReadsFalse) {
    SetUpService();
    float value = 42.0f;
    EXPECT_FALSE(service->GetMixerFloat("AmbienceVolume", value));
    EXPECT_FLOAT_EQ(value, 42.0f);
}

}  // namespace
