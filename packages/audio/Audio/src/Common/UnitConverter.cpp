/*
 * Converts between linear gain and decibels, and between cents and pitch ratio, with 100 cents to
 * a semitone.
 */
#include "Vaula/Common/UnitConverter.hpp"

#include <cmath>

namespace Vaula::Common {

namespace {
// The twelfth root of 2 in single precision.
constexpr float kSemitone = 1.0594631f;
}  // namespace

float UnitConverter::LinearToDecibel(const float linear) {
    // The logarithm of 0 is minus infinity and that of a negative number is not a number.
    if (linear <= 0.0f) {
        return PerceivedSilence;
    }
    return 20.0f * std::log10(linear);
}

float UnitConverter::DecibelToLinear(const float dB) {
    return static_cast<float>(std::pow(10.0, static_cast<double>(dB / 20.0f)));
}

float UnitConverter::CentToPitchRatio(const int cents) {
    // 1200 cents become 12 semitones, a ratio of about 2.
    const float exponent = static_cast<float>(cents) / 100.0f;
    return static_cast<float>(std::pow(static_cast<double>(kSemitone), static_cast<double>(exponent)));
}

int UnitConverter::PitchRatioToCent(const float ratio) {
    const float semitones =
        static_cast<float>(std::log(static_cast<double>(ratio)) / std::log(static_cast<double>(kSemitone)));
    // Rounds to the nearest cent, since a cast alone would turn 1199.99 into 1199.
    return static_cast<int>(std::nearbyint(semitones * 100.0f));
}

}  // namespace Vaula::Common
