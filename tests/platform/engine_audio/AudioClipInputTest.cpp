// Clips from files the game did not make: every bad one is refused with a FormatException
// that names the clip and says what is wrong, and nothing bad reaches the mix.
#include "AudioTestClips.hpp"

#include "Engine/AudioMixer.hpp"
#include "Engine/AudioRenderer.hpp"
#include "Engine/NullAudioDevice.hpp"
#include "Runtime/Exceptions.hpp"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

using Engine::AudioClip;

namespace {

// The file is looked up in the bad folder of the test data, and the reason is a fragment that the
// error message has to contain.
struct BadClip {
    const char* file;
    const char* reason;
};

class BadClipTest : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClipTest, IsRefusedWithTheReason) {
    const std::filesystem::path path = std::filesystem::path(AUDIO_TEST_DATA) / "bad" / GetParam().file;
    // The exception is caught by hand because its text is checked. Another exception type passes
    // this handler and fails the test.
    try {
        AudioClip::LoadFile(path);
        FAIL() << GetParam().file << " was accepted";
    } catch (const Runtime::FormatException& error) {
        // The clip is named after the file without its extension, so nan-sample.wav is reported as
        // 'nan-sample'.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Audio clip '" + path.stem().string() + "'"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().reason));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadClipTest,
                         ::testing::Values(BadClip{"nan-sample.wav", "sample 2 is not a finite number"},
                                           BadClip{"infinite-sample.wav", "sample 1 is not a finite number"},
                                           BadClip{"truncated.ogg", "not a readable OGG Vorbis stream"},
                                           BadClip{"junk-after-capture.ogg", "not a readable OGG Vorbis stream"},
                                           BadClip{"three-channels.ogg", "3 channels; only mono and stereo"},
                                           BadClip{"zero-rate.ogg", "not a readable OGG Vorbis stream"},
                                           BadClip{"rate-past-384k.ogg", "invalid sample rate 400000"},
                                           BadClip{"claims-eleven-minutes.ogg", "a clip may hold at most 28800000"},
                                           BadClip{"chain-mono-then-stereo.ogg", "changes its channels or sample rate"}));

// Whatever stands at a clip's path, only a regular file within the clip cap is read: the
// others are a read error naming the file and the reason, and none stops or fills the game.
struct ClipPathCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*make)(const std::filesystem::path& path);
    const char* reason;
};

class ClipPathTest : public ::testing::TestWithParam<ClipPathCase> {
protected:
    void SetUp() override {
        // Clears leftovers of an earlier run that had the same process id and ended before
        // TearDown.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The process id keeps test processes running at the same time out of each other's folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("clip-input-" + std::to_string(::getpid()));
};

TEST_P(ClipPathTest, IsRefusedNamingTheFileAndTheReason) {
    const std::filesystem::path path = folder / "clip.wav";
    GetParam().make(path);
    try {
        AudioClip::LoadFile(path);
        // Unlike FAIL, this records the failure and lets the test go on.
        ADD_FAILURE() << "read";
    } catch (const Runtime::Exception& error) {
        // These errors quote the full path rather than the clip's name, and the wider exception
        // type is caught because the fault lies in reading, not in the format.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("'" + path.string() + "'"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().reason));
    }
}

// Opening a pipe that has no writer can block, and /dev/zero never ends, so a loader that simply
// read the path would hang here instead of failing. An ASSERT inside a lambda leaves only that
// lambda; the test body still runs after it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ClipPathTest,
    ::testing::Values(
        ClipPathCase{"Folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "(a folder)"},
        ClipPathCase{"Pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "(a pipe)"},
        ClipPathCase{"LinkToDevZero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
                     "(a device)"},
        ClipPathCase{"OversizedSparseFile",
                     [](const std::filesystem::path& p) {
                         // The temporary stream creates an empty file and closes it at the end of
                         // the statement, before the file is resized.
                         std::ofstream{p};
                         // 1 << 30 is 1073741824 bytes, sixteen times the 64 MiB limit. Extending
                         // the file writes no data, so it takes little disk space where sparse
                         // files are supported.
                         std::filesystem::resize_file(p, std::uintmax_t{1} << 30);
                     },
                     "1073741824 bytes, more than the 67108864 allowed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixerInputTest, VolumesAreHeldToASaneRange) {
    const auto mixer = Engine::AudioMixer::Create("Mixer");
    mixer->ExposeVolume("MusicVolume", mixer->AddGroup("Music", mixer->masterGroup()));
    float value = 0.0f;
    // An out-of-range volume is not refused: SetFloat returns true and stores the nearest limit,
    // which GetFloat then reads back.
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", 1000.0f));
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_EQ(value, Engine::AudioMixer::kMaxVolumeDb);
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", -1e30f));
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_EQ(value, Engine::AudioMixer::kMinVolumeDb);
    // A value within the range comes back unchanged, so the lower limit lies no higher than -120.
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", -120.0f));
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -120.0f);
}

// Voices that sum past full scale reach the device held to [-1, 1].
TEST(AudioRendererInputTest, TheMixedOutputIsClampedToFullScale) {
    // Declared before the device so that it is destroyed after it, as the device is opened on this
    // renderer.
    auto mix = std::make_unique<Engine::AudioRenderer>();
    Engine::NullAudioDevice device;
    device.Open(*mix);
    // Capture has to be on before the samples are advanced, or there would be nothing to inspect.
    device.SetCapture(true);
    const auto loud = AudioTest::ConstantClip(256, 0.9f);
    const auto quiet = AudioTest::ConstantClip(256, -0.9f);
    for (int i = 0; i < 3; ++i) {
        // Three voices of 0.9 add up to 2.7, which must come out as 1.
        mix->Start(mix->AllocateVoice(), loud->Data(), 0, 0);
    }
    // Starting at sample 512 puts the quiet pair after the loud clips, which end at 256, so the
    // two groups cannot cancel out. Their sum of -1.8 must come out as -1, and index 600 falls
    // inside them.
    mix->Start(mix->AllocateVoice(), quiet->Data(), 512, 0);
    mix->Start(mix->AllocateVoice(), quiet->Data(), 512, 0);
    device.AdvanceSamples(1024);
    const std::vector<float> left = AudioTest::LeftChannel(device.Captured());
    EXPECT_EQ(left[10], 1.0f);
    EXPECT_FLOAT_EQ(left[600], -1.0f);
    for (const float sample : device.Captured()) {
        // ASSERT ends the test at the first bad sample, so a broken mix does not print a failure
        // for each one.
        ASSERT_TRUE(std::isfinite(sample) && sample >= -1.0f && sample <= 1.0f) << sample;
    }
}

}  // namespace
