// Headless demo of the audio event library: loads the shipped audio assets, triggers
// events by number and by name on the null device's virtual clock, and prints where each
// clip was scheduled and where its sound begins in the captured output.
#include "Engine/AudioSystem.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/NullAudioDevice.hpp"
#include "Vaula/Common/VaulaAssetLibrary.hpp"
#include "Vaula/Components/VaulaAudioService.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace {

// One 64th is a power of two, so float holds it exactly and adding it frame after frame brings in
// no rounding from the step itself.
constexpr float kFrameTime = 1.0f / 64.0f;  // 750 output samples per frame
constexpr int kRate = 48000;

// One row of the final table. `at` is in seconds on the audio clock and becomes an output sample
// only when the table is printed.
struct Scheduled {
    std::string trigger;
    std::string clip;
    double at = 0.0;
};

// First non-silent sample of the captured left channel at or after `from`, or -1.
long FirstSoundFrom(const std::vector<float>& stereo, const long from) {
    // The buffer interleaves left and right, so it holds size / 2 sample pairs and pair i has its
    // left value at index 2 * i. The scan runs to the end of the capture, so a silent clip reports
    // the start of whatever sounds after it.
    for (long i = from; i < static_cast<long>(stereo.size() / 2); ++i) {
        if (stereo[static_cast<std::size_t>(i) * 2] != 0.0f) {
            return i;
        }
    }
    return -1;
}

int Run() {
    Engine::Debug::SetConsoleOutput(false);
    Engine::NullAudioDevice& device = *Engine::AudioSystem::Instance().NullDevice();
    // Capture is on before the first frame runs, because the table reads position n in the buffer
    // as clock time n / 48000.
    device.SetCapture(true);

    Vaula::Common::VaulaAssetLibrary library;
    library.LoadFolder(std::string(VAULA_ASSETS_DIR) + "/audio");

    Engine::GameObject& object = Engine::GameObject::Create("AudioService");
    // The object stays inactive until its packs are assigned, so the service does not start up
    // with them unset.
    object.SetActive(false);
    auto& service = object.AddComponent<Vaula::VaulaAudioService>();
    service.initPack = library.InitPack();
    service.soundPacks = {library.FindSoundPack("common")};
    object.SetActive(true);
    // This pack goes in through the running service, whereas "common" is already in place when it
    // wakes.
    service.AddSoundPack(library.FindSoundPack("game"));

    std::vector<Scheduled> scheduled;
    // Triggers, runs one frame, and records each clip the active players have newly scheduled.
    const auto trigger = [&](const std::string& label, const auto& id) {
        service.TriggerEvent(id);
        // The line is printed before the frame runs, hence the + 1: it names the frame that will
        // process the event.
        fmt::print("frame {:3}  clock {:.6f} s  trigger {}\n", Engine::FrameCount() + 1,
                   Engine::AudioSettings::dspTime(), label);
        Engine::RunFrame(kFrameTime);
        for (const auto& [key, players] : Vaula::VaulaAudioService::ActivePlayers()) {
            for (const auto& player : players) {
                if (!player || player->AudioSources().empty()) {
                    continue;
                }
                for (const auto& source : player->AudioSources()) {
                    if (source->isPlaying() && source->clip()) {
                        // The player only tells when its next clip is due, so the current clip's
                        // start is that time minus its duration. If the next start is 2.5 s and
                        // the clip lasts 2.0 s, it began at 0.5 s, which is sample 24000.
                        const double at = player->NextStartTime() -
                                          Vaula::VaulaContainerPlayer::CalculateClipDuration(*source->clip(),
                                                                                             source->pitch(), 0);
                        // A long clip such as music is still playing at later triggers and would
                        // be listed again. The same name at the same start is one entry; the same
                        // clip at another time gets its own row.
                        const bool known = std::any_of(scheduled.begin(), scheduled.end(), [&](const Scheduled& s) {
                            return s.clip == source->clip()->name() && std::fabs(s.at - at) < 1e-9;
                        });
                        if (!known) {
                            scheduled.push_back({label, source->clip()->name(), at});
                        }
                    }
                }
            }
        }
    };

    Engine::StepFrames(8, kFrameTime);  // past the containers' cooldowns
    trigger("6 (Game_Enter: sound and music)", 6);
    Engine::StepFrames(10, kFrameTime);
    trigger("41 (Piece_Press)", 41);
    Engine::StepFrames(6, kFrameTime);
    trigger("\"Piece_Land_Tray\"", std::string("Piece_Land_Tray"));
    Engine::StepFrames(6, kFrameTime);
    trigger("38 (Piece_Merge)", 38);
    Engine::StepFrames(6, kFrameTime);
    trigger("\"Ui_Click\"", std::string("Ui_Click"));
    Engine::StepFrames(20, kFrameTime);
    trigger("7 (Game_Leave: music stops)", 7);
    // 80 frames give 1.25 s of further output, which leaves room for the stop to play out before
    // the capture is read.
    Engine::StepFrames(80, kFrameTime);

    const std::vector<float>& captured = device.Captured();
    fmt::print("\n{:<34} {:<18} {:>10} {:>12}\n", "trigger", "clip", "scheduled", "first sound");
    for (const Scheduled& s : scheduled) {
        // Rounding matters here: a start stored a hair below 0.125 s must still give sample 6000,
        // and truncation would give 5999.
        const long sample = std::lround(s.at * kRate);
        fmt::print("{:<34} {:<18} {:>10} {:>12}\n", s.trigger, s.clip, sample, FirstSoundFrom(captured, sample));
    }
    fmt::print("\ncaptured {} samples ({:.2f} s); players active {}, idle {}\n", captured.size() / 2,
               static_cast<double>(captured.size() / 2) / kRate, service.ActivePlayerCount(),
               service.IdlePlayerCount());
    return 0;
}

}  // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& error) {
        fmt::print(stderr, "audio_demo: {}\n", error.what());
        return 1;
    }
}
