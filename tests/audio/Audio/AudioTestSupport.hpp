/*
 * Gives audio tests builders for clips, containers, events and packs made in code, and a fixture
 * that runs a service on them. A test usually builds its packs, hands them to MakeService, steps
 * frames and then reads the captured samples or the collected log lines. The fixture clears the
 * engine and the library's static state before and after each test, so no player is carried over.
 */
#pragma once
// A headless audio world for the library's tests: the null device captures the mix, the
// frame loop moves its clock 750 samples (1/64 s) per frame, and log lines are kept.
#include "Engine/AudioSystem.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/NullAudioDevice.hpp"
#include "Engine/Random.hpp"
#include "Vaula/Common/Containers/ClipPlayableContainer.hpp"
#include "Vaula/Common/VaulaMixer.hpp"
#include "Vaula/Components/VaulaAudioService.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace VaulaTest {

// 48000 / 64 is exactly 750 samples, and 1/64 has an exact binary form, so adding up frame times
// does not drift from the sample clock. Change one of the three constants and the others must
// follow.
constexpr float kFrameTime = 1.0f / 64.0f;
constexpr int kFrameSamples = 750;
constexpr int kRate = 48000;

struct LogLine {
    Engine::LogType type;
    std::string text;
};

// A mono clip holding one value throughout.
inline std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, const int frames, const float value = 0.5f) {
    auto clip = Engine::AudioClip::Create(name, frames, 1, kRate);
    // With one channel there is one value per sample frame. The default value is not zero, which
    // FirstSound needs to tell the clip from silence.
    const std::vector<float> data(static_cast<std::size_t>(frames), value);
    clip->SetData(data, 0);
    return clip;
}

// The container holds its clip by name only; the clip itself has to be supplied separately, for
// example through Pack.
inline std::shared_ptr<Vaula::Common::ClipPlayableContainer> ClipContainer(const std::string& name,
                                                                           const std::string& clipName) {
    auto container = std::make_shared<Vaula::Common::ClipPlayableContainer>(name);
    container->m_ContainerName = name;
    container->clipName = clipName;
    return container;
}

inline std::shared_ptr<Vaula::VaulaEvent> Event(const std::string& name, std::vector<Vaula::VaulaAction> actions) {
    auto event = std::make_shared<Vaula::VaulaEvent>(name);
    event->vaulaName = name;
    event->actions = std::move(actions);
    return event;
}

inline std::shared_ptr<Vaula::VaulaSoundPack> Pack(const std::string& name,
                                                   std::vector<std::shared_ptr<Engine::AudioClip>> clips) {
    auto pack = std::make_shared<Vaula::VaulaSoundPack>(name);
    pack->m_VaulaSoundPackName = name;
    pack->clips = std::move(clips);
    return pack;
}

class AudioWorld : public ::testing::Test {
protected:
    // Capture and the log listener are set up after the reset, so that they belong to the engine
    // the test runs on. The fixed seed makes random choices the same in each run.
    void SetUp() override {
        Engine::Debug::SetConsoleOutput(false);
        Engine::Reset();
        Vaula::VaulaAudioService::ResetActivePlayersForTests();
        Vaula::Common::VaulaMixer::ResetForTests();
        Engine::Random::InitState(1234);
        Device().SetCapture(true);
        Engine::Debug::logMessageReceivedThreaded.Add(
            [this](const std::string& text, const std::string&, const Engine::LogType type) {
                logs.push_back({type, text});
            });
    }
    void TearDown() override {
        Engine::Reset();
        Vaula::VaulaAudioService::ResetActivePlayersForTests();
        Engine::Debug::SetConsoleOutput(true);
    }

    // Dereferences without a check, so the audio system must be running on the null device.
    static Engine::NullAudioDevice& Device() { return *Engine::AudioSystem::Instance().NullDevice(); }
    static void Frames(const int n) { Engine::StepFrames(n, kFrameTime); }
    static double Now() { return Engine::AudioSettings::dspTime(); }
    // The capture interleaves left and right, so the left samples are the even entries. Index i
    // here is sample frame i of the capture: 750 further on is one engine frame later.
    static std::vector<float> Left() {
        const std::vector<float>& stereo = Device().Captured();
        std::vector<float> left(stereo.size() / 2);
        for (std::size_t i = 0; i < left.size(); ++i) {
            left[i] = stereo[i * 2];
        }
        return left;
    }
    // Returns the index of the first sample at or after from that is not exactly zero, or -1 if
    // the rest is silent or from is past the end. To find a second sound, from must lie in the
    // silence before it, as a start inside a sound returns from itself.
    static long FirstSound(const std::vector<float>& samples, const std::size_t from = 0) {
        for (std::size_t i = from; i < samples.size(); ++i) {
            if (samples[i] != 0.0f) {
                return static_cast<long>(i);
            }
        }
        return -1;
    }

    // A service on an inactive object, configured, then created.
    Vaula::VaulaAudioService& MakeService(std::shared_ptr<Vaula::VaulaInitPack> initPack,
                                          std::vector<std::shared_ptr<Vaula::VaulaSoundPack>> packs = {}) {
        Engine::GameObject& object = Engine::GameObject::Create("Audio");
        // On an active object the service would start inside AddComponent, before it had its
        // packs; SetActive(true) below starts it once they are set.
        object.SetActive(false);
        auto& service = object.AddComponent<Vaula::VaulaAudioService>();
        service.initPack = std::move(initPack);
        service.soundPacks = std::move(packs);
        object.SetActive(true);
        return service;
    }

    // Ids are given by the test and kept in the order passed, with no check for duplicates.
    static std::shared_ptr<Vaula::VaulaInitPack> InitPack(
        const std::vector<std::pair<int, std::shared_ptr<Vaula::VaulaEvent>>>& events) {
        auto pack = std::make_shared<Vaula::VaulaInitPack>("Init");
        for (const auto& [id, event] : events) {
            pack->vaulaEvents.emplace_back(id, event);
        }
        return pack;
    }

    // The only active player of a container (for the service's own object).
    static Vaula::VaulaContainerPlayer* PlayerOf(const std::string& container, const int hash) {
        // The table is keyed by container name and object hash together. A missing key and an
        // empty list both give null, and with several players the first in the list is returned.
        const auto& table = Vaula::VaulaAudioService::ActivePlayers();
        const auto found = table.find(Vaula::VaulaAudioService::IdHash{container, hash});
        if (found == table.end() || found->second.empty()) {
            return nullptr;
        }
        return found->second.front().Get();
    }

    // Compares the whole line, so a text that is only part of a logged line does not count.
    bool Logged(const std::string& text) const {
        return std::any_of(logs.begin(), logs.end(), [&](const LogLine& line) { return line.text == text; });
    }
    int CountLogged(const std::string& text) const {
        return static_cast<int>(
            std::count_if(logs.begin(), logs.end(), [&](const LogLine& line) { return line.text == text; }));
    }

    std::vector<LogLine> logs;
};

}  // namespace VaulaTest
