/*
 * Turns WAV or OGG Vorbis bytes, or a requested length, into a block of interleaved float samples,
 * and copies samples into and out of such blocks. LoadFile reads a file and hands its bytes to
 * LoadWav or LoadOgg by extension. Both check the declared format before decoding and make the
 * clip only after the last sample has passed, so a failed load throws and leaves no partial clip.
 * A block is filled before a clip takes it and is not written afterwards: SetData changes a copy
 * and swaps the pointer, so a holder of the old block reads on undisturbed.
 */
#include "Engine/AudioClip.hpp"

#include "Engine/Debug.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/SaveFile.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <vorbis/vorbisfile.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The Clang test is
// nested because a preprocessor without __has_feature could not parse the call in the same
// condition.
#define VESK_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_LEAK_CHECKS 1
#endif
#endif
#ifndef VESK_LEAK_CHECKS
#define VESK_LEAK_CHECKS 0
#endif
#if VESK_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace Engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Puts the bytes together low first, whatever the host's byte order or the alignment of p: 0x80
// 0xBB gives 0xBB80, or 48000. The caller must have checked that the bytes are there.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const uint8_t* p) {
    // Each byte is widened to unsigned first; as a plain int, a top byte of 0x80 or more would not
    // fit after the shift by 24.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Callers rely on this not returning: the code after a failed check would use a null pointer or
// divide by zero. It reads name, so it must be called before name is moved into the clip.
[[noreturn]] void ThrowFormat(const std::string& name, const std::string_view reason) {
    throw Runtime::FormatException(fmt::format("Audio clip '{}': {}", name, reason));
}

struct WavFormat {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    // Bytes per frame, over all channels.
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// Only reads the fields; CheckFormat judges them later. The caller must have made sure that size
// bytes are present at p.
WavFormat ParseFormatChunk(const uint8_t* p, const uint32_t size, const std::string& name) {
    if (size < 16) {
        ThrowFormat(name, "the fmt chunk is too short");
    }
    WavFormat format;
    format.tag = ReadU16(p);
    format.channels = ReadU16(p + 2);
    format.rate = ReadU32(p + 4);
    format.blockAlign = ReadU16(p + 12);
    format.bits = ReadU16(p + 14);
    // The extensible form carries the real tag in the first two bytes of its sub-format GUID.
    if (format.tag == kFormatExtensible) {
        // The sub-format starts at byte 24 and its tag takes two bytes, hence 26.
        if (size < 26) {
            ThrowFormat(name, "the extensible fmt chunk is too short");
        }
        format.tag = ReadU16(p + 24);
    }
    return format;
}

// The decoding in LoadWav rests on these checks: DecodeSample handles just these encodings, and
// the frame count is divided by blockAlign.
void CheckFormat(const WavFormat& format, const std::string& name) {
    const bool pcm = format.tag == kFormatPcm && (format.bits == 16 || format.bits == 24);
    const bool flt = format.tag == kFormatFloat && format.bits == 32;
    if (!pcm && !flt) {
        ThrowFormat(name, fmt::format("unsupported WAV encoding (format {}, {} bits); use PCM 16/24-bit or float 32-bit",
                                      format.tag, format.bits));
    }
    if (format.channels < 1 || format.channels > 2) {
        ThrowFormat(name, fmt::format("{} channels; only mono and stereo are supported", format.channels));
    }
    if (format.rate == 0 || format.rate > 384000) {
        ThrowFormat(name, fmt::format("invalid sample rate {}", format.rate));
    }
    // Stereo 24-bit must give 2 * (24 / 8) = 6. LoadWav counts frames by blockAlign but steps
    // through samples by bits / 8, so if the two disagreed it could read past the data.
    if (format.blockAlign != format.channels * (format.bits / 8)) {
        ThrowFormat(name, "the block alignment does not match the channels and sample size");
    }
}

// Expects a format that passed CheckFormat: what is neither float nor 16-bit is taken as 24-bit.
// Integers land in [-1, 1); floats pass through unscaled and unclamped.
float DecodeSample(const uint8_t* p, const WavFormat& format) {
    if (format.tag == kFormatFloat) {
        float value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }
    if (format.bits == 16) {
        // The cast to int16_t brings back the sign: bytes 00 C0 are 0xC000, or -16384, which gives
        // -0.5.
        return static_cast<float>(static_cast<int16_t>(ReadU16(p))) / 32768.0f;
    }
    // 24-bit: sign-extend through the top of a 32-bit word.
    const uint32_t word = (static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                          (static_cast<uint32_t>(p[2]) << 24);
    // The three bytes sit in the top of the word, so the divisor is 2^31: bytes 00 00 C0 become
    // 0xC0000000, which gives -0.5.
    return static_cast<float>(static_cast<int32_t>(word)) / 2147483648.0f;
}

// Far above any sound of the game (over five minutes of 48 kHz 16-bit stereo); a larger
// file is refused before it is read.
constexpr std::uint64_t kMaxClipFileBytes = 64u << 20;

// The decoder reads the clip from memory through these callbacks.
struct MemoryStream {
    // A view only; the bytes must outlive the decoder that reads through it.
    std::span<const uint8_t> bytes;
    // Stays within 0..bytes.size(), which both callbacks keep, so the subtraction in ReadStream
    // cannot wrap.
    size_t at = 0;
};

// Follows fread: copies whole items and returns their number, 0 at the end. With 10 bytes left,
// size 4 and count 5, it copies 2 items and leaves 2 bytes. Dividing what is left avoids an
// overflow of size * count.
size_t ReadStream(void* into, const size_t size, const size_t count, void* source) {
    auto& stream = *static_cast<MemoryStream*>(source);
    if (size == 0) {
        return 0;
    }
    const size_t items = std::min(count, (stream.bytes.size() - stream.at) / size);
    std::memcpy(into, stream.bytes.data() + stream.at, items * size);
    stream.at += items * size;
    return items;
}

int SeekStream(void* source, const ogg_int64_t offset, const int whence) {
    auto& stream = *static_cast<MemoryStream*>(source);
    const ogg_int64_t size = static_cast<ogg_int64_t>(stream.bytes.size());
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(stream.at) : size;
    // Compares the offset with the room on either side instead of adding first, so a huge offset
    // cannot overflow. At 40 of 100 bytes, SEEK_CUR accepts -40 to 60. A refused seek leaves the
    // position as it was.
    if (offset < -base || offset > size - base) {
        return -1;
    }
    stream.at = static_cast<size_t>(base + offset);
    return 0;
}

long TellStream(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

// libvorbisfile 1.3.7 loses its list of stream serial numbers (a few bytes) when it
// refuses a corrupt header, and nothing reaches the caller to free. Under LeakSanitizer
// that one library allocation is not reported, so real leaks of ours still are.
int OpenVorbis(MemoryStream& stream, OggVorbis_File& file, const ov_callbacks& callbacks) {
#if VESK_LEAK_CHECKS
    // The result is held in a variable so that reporting is switched on again before returning;
    // otherwise later leaks on this thread would go unseen.
    __lsan_disable();
    const int result = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
    __lsan_enable();
    return result;
#else
    return ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
#endif
}

// Ten minutes at 48 kHz: far longer than any sound of the game, small enough to hold.
constexpr int64_t kMaxDecodedFrames = int64_t{48000} * 60 * 10;

}  // namespace

// Takes the block unchecked. The accessors dereference it, so it must not be null, and samples
// must hold frames × channels values.
AudioClip::AudioClip(std::string name, std::shared_ptr<const AudioClipData> data)
    : Object(std::move(name)), data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, const int lengthSamples, const int channels,
                                             const int frequency) {
    if (lengthSamples <= 0) {
        throw Runtime::ArgumentException("Length of created clip must be larger than 0", "lengthSamples");
    }
    if (channels < 1 || channels > 2) {
        throw Runtime::ArgumentException("Number of channels in created clip must be 1 or 2", "channels");
    }
    if (frequency <= 0) {
        throw Runtime::ArgumentException("Frequency in created clip must be greater than 0", "frequency");
    }
    auto data = std::make_shared<AudioClipData>();
    data->frames = lengthSamples;
    data->channels = channels;
    data->frequency = frequency;
    // Widened before multiplying: 2,000,000,000 stereo frames would overflow an int.
    data->samples.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
    return std::make_shared<AudioClip>(std::move(name), std::move(data));
}

// Walks the chunks, noting the format and where the samples lie, and decodes only after the walk,
// so fmt may come after data. If either chunk is repeated, the last one counts.
std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::span<const uint8_t> bytes, std::string name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        ThrowFormat(name, "not a RIFF WAVE file");
    }
    WavFormat format;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    // Asks for a whole 8-byte chunk header, so bodyAt never passes the end and fewer stray bytes
    // at the end are ignored.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = ReadU32(chunk + 4);
        const size_t bodyAt = at + 8;
        // A truncated final data chunk is read as far as it goes; any other overrun is corrupt.
        const size_t available = std::min(size, bytes.size() - bodyAt);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < size) {
                ThrowFormat(name, "the fmt chunk is truncated");
            }
            format = ParseFormatChunk(chunk + 8, static_cast<uint32_t>(size), name);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = chunk + 8;
            sampleBytes = available;
            if (available < size) {
                Debug::LogWarning(fmt::format("Audio clip '{}': the data chunk is truncated ({} of {} bytes); "
                                              "it plays as far as it goes.",
                                              name, available, size));
            }
        }
        // Chunks are padded to an even size.
        at = bodyAt + size + (size & 1u);
    }
    if (!haveFormat) {
        ThrowFormat(name, "no fmt chunk");
    }
    // Must come before the division by blockAlign, which may be zero in an unchecked header.
    CheckFormat(format, name);
    if (samples == nullptr) {
        ThrowFormat(name, "no data chunk");
    }
    // Rounds down to whole frames: 10 bytes of 16-bit stereo, 4 bytes a frame, give 2 frames and
    // the last 2 bytes are dropped.
    const size_t frames = sampleBytes / format.blockAlign;
    if (frames == 0) {
        ThrowFormat(name, "no samples");
    }
    // Keeps frames × channels within INT32_MAX, so stereo may have at most 1,073,741,823 frames
    // and the count fits the int32_t field.
    if (frames > static_cast<size_t>(INT32_MAX / format.channels)) {
        ThrowFormat(name, "too many samples");
    }
    auto data = std::make_shared<AudioClipData>();
    data->frames = static_cast<int32_t>(frames);
    data->channels = format.channels;
    data->frequency = static_cast<int32_t>(format.rate);
    data->samples.resize(frames * format.channels);
    const size_t sampleSize = format.bits / 8u;
    for (size_t i = 0; i < data->samples.size(); ++i) {
        const float sample = DecodeSample(samples + i * sampleSize, format);
        // A NaN or infinity would poison every voice it is mixed with.
        if (!std::isfinite(sample)) {
            // The index counts interleaved samples: in stereo, sample 5 is the second channel of
            // frame 2.
            ThrowFormat(name, fmt::format("sample {} is not a finite number", i));
        }
        data->samples[i] = sample;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::LoadOgg(const std::span<const uint8_t> bytes, std::string name) {
    MemoryStream stream{bytes, 0};
    // There is no close callback because the bytes belong to the caller.
    const ov_callbacks callbacks{ReadStream, SeekStream, nullptr, TellStream};
    OggVorbis_File file;
    if (OpenVorbis(stream, file, callbacks) != 0) {
        ThrowFormat(name, "not a readable OGG Vorbis stream");
    }
    // Takes ownership only after a successful open, since a failed open leaves nothing for the
    // caller to clear. From here each throw and return runs ov_clear, while stream is still alive.
    const std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> owner(&file, &ov_clear);
    // The header says what the stream holds: refuse what cannot be played before decoding.
    const vorbis_info* const info = ov_info(&file, -1);
    // A null info is reported as 0 channels, and the throw keeps the rate check from dereferencing
    // it.
    if (info == nullptr || info->channels < 1 || info->channels > 2) {
        ThrowFormat(name, fmt::format("{} channels; only mono and stereo are supported", info ? info->channels : 0));
    }
    if (info->rate <= 0 || info->rate > 384000) {
        ThrowFormat(name, fmt::format("invalid sample rate {}", info->rate));
    }
    const int channels = info->channels;
    const long rate = info->rate;
    // The total covers all chained parts. An error comes back negative and passes here, so the
    // loop counts again. The limit is 28,800,000 frames whatever the rate: ten minutes at 48 kHz,
    // twenty at 24 kHz.
    if (const ogg_int64_t total = ov_pcm_total(&file, -1); total > kMaxDecodedFrames) {
        ThrowFormat(name, fmt::format("{} samples per channel; a clip may hold at most {}", total, kMaxDecodedFrames));
    }
    std::vector<float> samples;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Yields at most 4096 frames. pcm points into the decoder's own buffers, one array per
        // channel, which the next read may overwrite, so they are copied out in this pass.
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames == 0) {
            break;
        }
        // OV_HOLE is itself negative, so it must be tested before the general error check.
        if (frames == OV_HOLE) {
            continue;  // a gap in the data: the decoder resynchronises
        }
        if (frames < 0) {
            ThrowFormat(name, "the OGG Vorbis stream is corrupt");
        }
        // A chained stream may change its layout from one part to the next; the clip cannot.
        const vorbis_info* const part = ov_info(&file, section);
        if (part == nullptr || part->channels != channels || part->rate != rate) {
            ThrowFormat(name, "the stream changes its channels or sample rate");
        }
        if (static_cast<int64_t>(samples.size() / static_cast<size_t>(channels)) + frames > kMaxDecodedFrames) {
            ThrowFormat(name, fmt::format("more than {} samples per channel", kMaxDecodedFrames));
        }
        for (long i = 0; i < frames; ++i) {
            // Turns one array per channel into interleaved order: first sample of each channel,
            // then the second of each.
            for (int c = 0; c < channels; ++c) {
                const float sample = pcm[c][i];
                if (!std::isfinite(sample)) {
                    ThrowFormat(name, "the stream decodes to samples that are not finite");
                }
                samples.push_back(sample);
            }
        }
    }
    if (samples.empty()) {
        ThrowFormat(name, "no samples");
    }
    auto data = std::make_shared<AudioClipData>();
    // Must be worked out before samples is moved away. The division is exact, because the loop
    // appends one value per channel for each frame.
    data->frames = static_cast<int32_t>(samples.size() / static_cast<size_t>(channels));
    data->channels = channels;
    data->frequency = static_cast<int32_t>(rate);
    data->samples = std::move(samples);
    return std::make_shared<AudioClip>(std::move(name), std::move(data));
}

// The file is read before its extension is looked at, so an unreadable file fails as such even
// when its type is unsupported too.
std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path) {
    const std::string file = Runtime::ReadFileWithin(path.string(), kMaxClipFileBytes);
    // A view into file, which lives until the loader returns; the clip holds decoded copies and
    // nothing of these bytes.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    std::string extension = path.extension().string();
    // Lower-cased so that .WAV loads as well. The lambda takes unsigned char because tolower is
    // undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](const unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string name = path.stem().string();
    if (extension == ".wav") {
        return LoadWav(bytes, std::move(name));
    }
    if (extension == ".ogg") {
        return LoadOgg(bytes, std::move(name));
    }
    throw Runtime::FormatException(
        fmt::format("Audio clip '{}': unsupported file type '{}' (use .wav or .ogg)", path.string(), extension));
}

float AudioClip::length() const {
    // Divides in double because a float cannot hold every frame count above 2^24; 72,000 frames at
    // 48,000 give 1.5.
    return static_cast<float>(static_cast<double>(data_->frames) / static_cast<double>(data_->frequency));
}

bool AudioClip::SetData(const std::span<const float> data, const int offsetSamples) {
    const size_t channels = static_cast<size_t>(data_->channels);
    // The sign is tested before the cast to size_t, and only whole frames are accepted. With 100
    // stereo frames (200 samples) and offset 90, 20 values just fit and 22 do not.
    if (offsetSamples < 0 || data.size() % channels != 0 ||
        static_cast<size_t>(offsetSamples) * channels + data.size() > data_->samples.size()) {
        return false;
    }
    // Copies the whole block however few samples change, so filling a clip in one call is far
    // cheaper than in many small ones.
    auto copy = std::make_shared<AudioClipData>(*data_);
    std::copy(data.begin(), data.end(), copy->samples.begin() + static_cast<ptrdiff_t>(offsetSamples * channels));
    data_ = std::move(copy);
    return true;
}

bool AudioClip::GetData(const std::span<float> data, const int offsetSamples) const {
    const size_t channels = static_cast<size_t>(data_->channels);
    // Unlike SetData, accepts a length that ends in the middle of a frame. On false, data is left
    // untouched.
    if (offsetSamples < 0 || static_cast<size_t>(offsetSamples) * channels + data.size() > data_->samples.size()) {
        return false;
    }
    const auto first = data_->samples.begin() + static_cast<ptrdiff_t>(offsetSamples * channels);
    std::copy(first, first + static_cast<ptrdiff_t>(data.size()), data.begin());
    return true;
}

}  // namespace Engine
