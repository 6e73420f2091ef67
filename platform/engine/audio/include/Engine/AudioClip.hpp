#pragma once
// A sound asset: samples per channel, channel count and sample rate. Loaded from RIFF WAV
// (PCM 16/24-bit or 32-bit float) or OGG Vorbis, or made in code with Create.
#include "Engine/AudioClipData.hpp"
#include "Engine/Object.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace Engine {

// An asset: its owner (a sound pack, a test) holds it by shared_ptr; sources share it.
class AudioClip final : public Object {
public:
    // A silent clip of lengthSamples frames; fill it with SetData. Throws
    // Runtime::ArgumentException for a non-positive length or rate, or channels outside 1..2.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);

    // Loads a .wav or .ogg file (chosen by its extension); the clip is named after the file
    // without extension. Throws Runtime::Exception when the file cannot be read and
    // Runtime::FormatException when its content is not a supported sound.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path);
    static std::shared_ptr<AudioClip> LoadWav(std::span<const uint8_t> bytes, std::string name);
    static std::shared_ptr<AudioClip> LoadOgg(std::span<const uint8_t> bytes, std::string name);

    // Duration in seconds.
    float length() const;
    // Samples per channel.
    int samples() const { return data_->frames; }
    int frequency() const { return data_->frequency; }
    int channels() const { return data_->channels; }

    // Copies interleaved samples in from frame offsetSamples; false when they do not fit.
    // A playing source keeps the block it started with.
    bool SetData(std::span<const float> data, int offsetSamples);
    // Copies interleaved samples out from frame offsetSamples; false when out of range.
    bool GetData(std::span<float> data, int offsetSamples) const;

    // The current sample block, shared with the mixer.
    const std::shared_ptr<const AudioClipData>& Data() const { return data_; }

    AudioClip(std::string name, std::shared_ptr<const AudioClipData> data);

private:
    std::shared_ptr<const AudioClipData> data_;
};

}  // namespace Engine
