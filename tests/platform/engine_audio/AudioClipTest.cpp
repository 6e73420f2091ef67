// Clip creation and the WAV and OGG loaders.
#include "AudioTestClips.hpp"

#include "Engine/AudioClip.hpp"

#include "BuildInfo.hpp"
#include "Engine/Debug.hpp"
#include "Runtime/Exceptions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using Engine::AudioClip;

namespace {

// A RIFF WAVE file in memory, built field by field so tests can break any part.
struct WavBuilder {
    // The format code: 1 is integer PCM and 3 is IEEE float. The defaults describe 16-bit mono
    // PCM, so a test sets only what differs.
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 48000;
    uint16_t bits = 16;
    // Writes the longer fmt chunk, whose leading code is 0xFFFE, and moves the real tag into the
    // sub-format.
    bool extensible = false;
    bool writeFormat = true;
    bool writeData = true;
    // Bytes already encoded for the file. Build does not check that they agree with bits or
    // channels, so the caller has to keep them consistent.
    std::vector<uint8_t> samples;
    std::vector<uint8_t> extraChunk;  // placed before the fmt chunk when non-empty (odd size tests padding)

    // Writes the low byte first, as WAVE files require, whatever the byte order of the host:
    // 0x1234 becomes 34 12.
    static void U16(std::vector<uint8_t>& out, const uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    // The low half goes first, so 48000 (0xBB80) becomes 80 BB 00 00.
    static void U32(std::vector<uint8_t>& out, const uint32_t v) {
        U16(out, static_cast<uint16_t>(v));
        U16(out, static_cast<uint16_t>(v >> 16));
    }
    // Copies exactly four characters without the terminator, so an id must have at least four;
    // this is why "fmt " carries its trailing space.
    static void Tag(std::vector<uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

    // The body is assembled first because the RIFF size counts everything after the size field,
    // "WAVE" included. Three 16-bit mono samples give 4 + 24 + 14 = 42, in a file of 50 bytes.
    // Nothing is validated, which lets tests produce broken headers.
    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> body;
        Tag(body, "WAVE");
        if (!extraChunk.empty()) {
            Tag(body, "LIST");
            U32(body, static_cast<uint32_t>(extraChunk.size()));
            body.insert(body.end(), extraChunk.begin(), extraChunk.end());
            // RIFF chunks start at even offsets, and the pad byte is not part of the stated size:
            // three bytes are announced as 3 but take up 4.
            if (extraChunk.size() % 2 != 0) {
                body.push_back(0);
            }
        }
        if (writeFormat) {
            Tag(body, "fmt ");
            // The 40 bytes are the basic 16, a two-byte extension length and the 22-byte
            // extension.
            U32(body, extensible ? 40 : 16);
            U16(body, extensible ? 0xFFFE : tag);
            U16(body, channels);
            U32(body, rate);
            // Bytes per second, then bytes per frame below: 48000 Hz mono at 16 bits gives 96000
            // and 2.
            U32(body, rate * channels * (bits / 8u));
            U16(body, static_cast<uint16_t>(channels * (bits / 8u)));
            U16(body, bits);
            if (extensible) {
                // The 22 bytes that follow are the valid bits (2), the channel mask (4) and the
                // sub-format GUID (16).
                U16(body, 22);
                U16(body, bits);
                U32(body, 0);
                U16(body, tag);  // the sub-format GUID starts with the real tag
                // The rest of the GUID is left zero. The float test expects such a file to load,
                // so the loader must not depend on these bytes.
                body.insert(body.end(), 14, 0);
            }
        }
        if (writeData) {
            Tag(body, "data");
            U32(body, static_cast<uint32_t>(samples.size()));
            body.insert(body.end(), samples.begin(), samples.end());
        }
        std::vector<uint8_t> file;
        Tag(file, "RIFF");
        U32(file, static_cast<uint32_t>(body.size()));
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }
};

// The cast keeps the two's complement bits, so -32768 is written as 00 80.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& values) {
    std::vector<uint8_t> out;
    for (const int16_t v : values) {
        WavBuilder::U16(out, static_cast<uint16_t>(v));
    }
    return out;
}

TEST(AudioClipTest, CreateMakesASilentClipOfTheGivenShape) {
    const auto clip = AudioClip::Create("beep", 4800, 2, 48000);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->samples(), 4800);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    // Filled with ones so that the zeros found afterwards prove GetData wrote the whole buffer:
    // 4800 frames of two channels.
    std::vector<float> out(9600, 1.0f);
    ASSERT_TRUE(clip->GetData(out, 0));
    EXPECT_EQ(out, std::vector<float>(9600, 0.0f));
}

struct BadCreate {
    int length;
    int channels;
    int frequency;
    // The name of the argument that the exception has to blame.
    const char* param;
};

class AudioClipCreateRejects : public ::testing::TestWithParam<BadCreate> {};

TEST_P(AudioClipCreateRejects, NamesTheBadArgument) {
    const BadCreate& c = GetParam();
    try {
        AudioClip::Create("x", c.length, c.channels, c.frequency);
        // FAIL raises no ArgumentException of its own, so the handler below cannot mistake it for
        // the expected error.
        FAIL() << "no exception";
    } catch (const Runtime::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), c.param);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioClipCreateRejects,
                         ::testing::Values(BadCreate{0, 1, 48000, "lengthSamples"},
                                           BadCreate{-5, 1, 48000, "lengthSamples"},
                                           BadCreate{10, 0, 48000, "channels"}, BadCreate{10, 3, 48000, "channels"},
                                           BadCreate{10, 1, 0, "frequency"}));

TEST(AudioClipTest, SetDataReplacesTheBlockAndChecksBounds) {
    const auto clip = AudioClip::Create("x", 4, 2, 48000);
    const auto before = clip->Data();
    const std::vector<float> pair{0.25f, -0.25f};
    // Offsets count frames, not floats. The pair is one stereo frame, so at offset 3 it fills the
    // last of the four frames, and at offset 4 it would run past the end.
    ASSERT_TRUE(clip->SetData(pair, 3));
    EXPECT_NE(clip->Data(), before) << "a playing voice keeps the old block";
    std::vector<float> out(2);
    ASSERT_TRUE(clip->GetData(out, 3));
    EXPECT_EQ(out, pair);
    // Bad ranges are answered with false rather than an exception, in SetData and GetData alike.
    EXPECT_FALSE(clip->SetData(pair, 4));
    EXPECT_FALSE(clip->SetData(std::vector<float>{1.0f}, 0)) << "not a whole number of frames";
    EXPECT_FALSE(clip->SetData(pair, -1));
    EXPECT_FALSE(clip->GetData(out, 4));
}

TEST(AudioClipTest, LoadsPcm16Wav) {
    WavBuilder wav;
    wav.samples = Pcm16({0, 16384, -32768, 32767});
    wav.extraChunk = {1, 2, 3};  // an odd-sized chunk before fmt: its pad byte must be skipped
    const auto clip = AudioClip::LoadWav(wav.Build(), "pcm");
    ASSERT_EQ(clip->samples(), 4);
    EXPECT_EQ(clip->channels(), 1);
    // 16-bit values are divided by 32768, so -32768 maps to exactly -1 while the largest value,
    // 32767, stays just below 1.
    const auto& s = clip->Data()->samples;
    EXPECT_FLOAT_EQ(s[0], 0.0f);
    EXPECT_FLOAT_EQ(s[1], 0.5f);
    EXPECT_FLOAT_EQ(s[2], -1.0f);
    EXPECT_FLOAT_EQ(s[3], 32767.0f / 32768.0f);
}

TEST(AudioClipTest, LoadsFloatAnd24BitAndExtensibleWav) {
    WavBuilder flt;
    flt.tag = 3;
    flt.bits = 32;
    flt.channels = 2;
    // The float tag is then found only in the sub-format, so the loader has to look there.
    flt.extensible = true;
    const float values[] = {0.125f, -0.75f};
    flt.samples.resize(sizeof values);
    // Copies the floats in the host's byte order, which matches the file format on a little-endian
    // machine.
    std::memcpy(flt.samples.data(), values, sizeof values);
    const auto stereo = AudioClip::LoadWav(flt.Build(), "float");
    EXPECT_EQ(stereo->channels(), 2);
    // Two values in two channels make one frame.
    EXPECT_EQ(stereo->samples(), 1);
    EXPECT_EQ(stereo->Data()->samples, (std::vector<float>{0.125f, -0.75f}));

    WavBuilder pcm24;
    pcm24.bits = 24;
    pcm24.rate = 44100;
    // Low byte first, this is 0xC00000, or -4194304 as a signed 24-bit number; divided by 8388608
    // it gives -0.5.
    pcm24.samples = {0x00, 0x00, 0xC0};  // -0.5
    const auto clip = AudioClip::LoadWav(pcm24.Build(), "pcm24");
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_FLOAT_EQ(clip->Data()->samples[0], -0.5f);
}

struct BadWav {
    const char* name;
    WavBuilder wav;
    const char* reason;
};

class AudioClipWavRejects : public ::testing::TestWithParam<BadWav> {};

TEST_P(AudioClipWavRejects, WithAFormatError) {
    try {
        AudioClip::LoadWav(GetParam().wav.Build(), "bad");
        FAIL() << "no exception";
    } catch (const Runtime::FormatException& e) {
        // The message has to give both the reason and the name passed to LoadWav, so a failure can
        // be traced to its clip.
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'bad'"), std::string::npos) << e.what();
    }
}

// Starts from a valid file of three samples and applies one change, so each row is refused for
// that change alone. The parameter is a function pointer, which rules out capturing lambdas.
WavBuilder With(void (*change)(WavBuilder&)) {
    WavBuilder wav;
    wav.samples = Pcm16({1, 2, 3});
    change(wav);
    return wav;
}

// Empty and NoData differ: clearing the samples still writes a data chunk of size zero, while
// writeData = false leaves the chunk out, and each has its own message.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClipWavRejects,
    ::testing::Values(BadWav{"NoFormat", With([](WavBuilder& w) { w.writeFormat = false; }), "no fmt chunk"},
                      BadWav{"NoData", With([](WavBuilder& w) { w.writeData = false; }), "no data chunk"},
                      BadWav{"Empty", With([](WavBuilder& w) { w.samples.clear(); }), "no samples"},
                      BadWav{"EightBit", With([](WavBuilder& w) { w.bits = 8; }), "unsupported WAV encoding"},
                      BadWav{"Compressed", With([](WavBuilder& w) { w.tag = 2; }), "unsupported WAV encoding"},
                      BadWav{"ThreeChannels", With([](WavBuilder& w) { w.channels = 3; }), "3 channels"},
                      BadWav{"NoRate", With([](WavBuilder& w) { w.rate = 0; }), "invalid sample rate"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipTest, RejectsWhatIsNotRiffWave) {
    // Twelve bytes, as long as the header from "RIFF" to "WAVE", so the text is refused for its
    // content and not its length. The empty input covers the short case.
    const std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
    EXPECT_THROW(AudioClip::LoadWav(text, "text"), Runtime::FormatException);
    EXPECT_THROW(AudioClip::LoadWav({}, "empty"), Runtime::FormatException);
}

TEST(AudioClipTest, TruncatedDataChunkKeepsTheWholeFrames) {
    WavBuilder wav;
    wav.samples = Pcm16({100, 200, 300});
    // The data chunk comes last, so cutting the end removes only sample bytes while its header
    // still claims six.
    std::vector<uint8_t> bytes = wav.Build();
    bytes.resize(bytes.size() - 3);  // half of the second sample and all of the third
    struct Log {
        std::vector<std::string> lines;
        void Add(const std::string& line, const std::string&, Engine::LogType) { lines.push_back(line); }
    } log;
    // Kept in a variable because Remove needs the same handler that Add received. It points at the
    // local log, so it must be removed before log goes out of scope.
    const auto handler = decltype(Engine::Debug::logMessageReceivedThreaded)::Handler::Bind<&Log::Add>(&log);
    Engine::Debug::logMessageReceivedThreaded.Add(handler);
    const auto clip = AudioClip::LoadWav(bytes, "cut");
    Engine::Debug::logMessageReceivedThreaded.Remove(handler);
    // The three bytes left hold one whole 16-bit sample; the odd byte is discarded.
    EXPECT_EQ(clip->samples(), 1);
    ASSERT_EQ(log.lines.size(), 1u);  // played, but not silently
    EXPECT_EQ(log.lines[0], "Audio clip 'cut': the data chunk is truncated (3 of 6 bytes); it plays as far as it goes.");
}

TEST(AudioClipTest, LoadsOggVorbisMonoAndStereo) {
    const auto mono = AudioClip::LoadFile(std::filesystem::path(AUDIO_TEST_DATA) / "sine440_mono.ogg");
    EXPECT_EQ(mono->name(), "sine440_mono");
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->frequency(), 48000);
    // Vorbis is lossy, so the length and the peak are compared with a tolerance rather than
    // exactly.
    EXPECT_NEAR(mono->samples(), 4800, 64);
    float peak = 0.0f;
    for (const float s : mono->Data()->samples) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_NEAR(peak, 0.5f, 0.05f);

    const auto stereo = AudioClip::LoadFile(std::filesystem::path(AUDIO_TEST_DATA) / "sine_stereo.ogg");
    EXPECT_EQ(stereo->channels(), 2);
}

TEST(AudioClipTest, LoadFileReportsMissingFilesUnknownTypesAndBadOgg) {
    // A missing file is checked only for the general exception type, while an unsupported file
    // type and unreadable content are format errors.
    EXPECT_THROW(AudioClip::LoadFile("/nonexistent/none.wav"), Runtime::Exception);
    EXPECT_THROW(AudioClip::LoadFile(std::filesystem::path(AUDIO_TEST_DATA) / "../CMakeLists.txt"),
                 Runtime::FormatException);
    // Repeated 0x42 bytes never form the "OggS" mark that begins an Ogg page.
    const std::vector<uint8_t> junk(200, 0x42);
    EXPECT_THROW(AudioClip::LoadOgg(junk, "junk"), Runtime::FormatException);
}

TEST(AudioClipTest, ShippedSoundsAre48kMonoClips) {
    const std::filesystem::path folder = std::filesystem::path(BuildInfo::SourceRoot) / "assets" / "sounds";
    int count = 0;
    // Looks only at the folder itself, not at subfolders, and throws if the folder is missing,
    // which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".wav") {
            continue;
        }
        const auto clip = AudioClip::LoadFile(entry.path());
        EXPECT_EQ(clip->frequency(), 48000) << entry.path();
        EXPECT_EQ(clip->channels(), 1) << entry.path();
        EXPECT_GT(clip->samples(), 0) << entry.path();
        ++count;
    }
    // Without this, a folder holding no .wav files would pass with nothing checked.
    EXPECT_GT(count, 0);
}

}  // namespace
