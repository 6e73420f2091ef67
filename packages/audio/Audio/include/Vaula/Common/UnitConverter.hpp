#pragma once
// Conversions between linear gain and decibels and between pitch ratios and cents.
namespace Vaula::Common {

class UnitConverter {
public:
    // What a gain of 0 is in decibels.
    static constexpr float PerceivedSilence = -120.0f;

    // -120 for 0 (and for a negative gain, which has no level); else 20 * log10(linear).
    static float LinearToDecibel(float linear);
    // 10 ^ (dB / 20); -120 dB gives 1e-6, not 0.
    static float DecibelToLinear(float dB);
    // 1.0594631 ^ (cents / 100).
    static float CentToPitchRatio(int cents);
    // log base 1.0594631 of ratio, times 100, rounded half to even.
    static int PitchRatioToCent(float ratio);
};

}  // namespace Vaula::Common
