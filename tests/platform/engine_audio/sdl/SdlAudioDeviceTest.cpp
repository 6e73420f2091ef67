// The SDL device on SDL's dummy driver (chosen by SDL_AUDIODRIVER) and on its disk
// driver, whose file holds exactly what the mix rendered.
#include "Engine/AudioClip.hpp"
#include "Engine/AudioRenderer.hpp"
#include "Engine/AudioSystem.hpp"
#include "Engine/SdlAudioDevice.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <vector>

using Engine::AudioRenderer;
using Engine::SdlAudioDevice;

namespace {

TEST(SdlAudioDeviceTest, OpensOnTheDriverFromTheEnvironment) {
    AudioRenderer mix;
    SdlAudioDevice device;
    ASSERT_TRUE(device.Open(mix)) << device.LastError();
    EXPECT_EQ(device.DriverName(), "dummy");
    EXPECT_EQ(device.obtainedFrequency(), 48000);
    EXPECT_EQ(device.obtainedChannels(), 2);
    // The callback runs the mix and moves the clock.
    mix.WaitForSamples(2048);
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_GE(mix.SamplesRendered(), 2048);
}

TEST(SdlAudioDeviceTest, DiskDriverWritesTheScheduledClipAtItsSample) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("engine_audio_disk_test_" + std::to_string(::getpid()) + ".raw");
    std::filesystem::remove(file);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);

    auto clip = Engine::AudioClip::Create("tone", 300, 1, 48000);
    const std::vector<float> values(300, 0.5f);
    clip->SetData(values, 0);
    AudioRenderer mix;
    mix.Start(mix.AllocateVoice(), clip->Data(), 1000, 0);

    SdlAudioDevice device("disk");
    ASSERT_TRUE(device.Open(mix)) << device.LastError();
    EXPECT_EQ(device.DriverName(), "disk");
    mix.WaitForSamples(4096);
    device.Close();

    // SDL writes silence while the device opens paused, so the file may begin with frames
    // the mix never rendered; every rendered buffer is written before Close returns.
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const auto bytes = static_cast<int64_t>(in.tellg());
    in.seekg(0);
    std::vector<float> written(static_cast<size_t>(bytes) / sizeof(float));
    in.read(reinterpret_cast<char*>(written.data()), static_cast<std::streamsize>(written.size() * sizeof(float)));
    const int64_t fileFrames = static_cast<int64_t>(written.size() / 2);
    const int64_t lead = fileFrames - mix.SamplesRendered();
    ASSERT_GE(lead, 0);
    ASSERT_GE(mix.SamplesRendered(), 4096);
    for (int64_t frame = 0; frame < mix.SamplesRendered(); ++frame) {
        const float expected = frame >= 1000 && frame < 1300 ? 0.5f : 0.0f;
        const size_t at = static_cast<size_t>(lead + frame) * 2;
        ASSERT_EQ(written[at], expected) << frame;
        ASSERT_EQ(written[at + 1], expected) << frame;
    }
    std::filesystem::remove(file);
}

TEST(SdlAudioDeviceTest, AudioSystemFallsBackToTheNullDeviceWhenOpeningFails) {
    Engine::AudioSystem& audio = Engine::AudioSystem::Instance();
    EXPECT_TRUE(audio.SetDevice(std::make_unique<SdlAudioDevice>("dummy")));
    EXPECT_EQ(audio.NullDevice(), nullptr);
    EXPECT_FALSE(audio.SetDevice(std::make_unique<SdlAudioDevice>("no-such-driver")));
    EXPECT_NE(audio.NullDevice(), nullptr);
    audio.Reset();
}

}  // namespace
