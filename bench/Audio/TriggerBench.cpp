// Triggering 100 events in one frame: the triggers, the drain that plays them through
// pooled players (the pool grows past its size), and the frame that mixes them.
#include "Engine/AudioSystem.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Vaula/Common/Containers/ClipPlayableContainer.hpp"
#include "Vaula/Components/VaulaAudioService.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Measures a burst of sound events from trigger to mixed frame, using ten events that all play the
// same short clip. The service is set up once outside the timed loop, and the wait for the players
// to come back is left out of the time. The frame time is a power of two, so adding it up brings
// no rounding error.
constexpr float kFrameTime = 1.0f / 64.0f;

void BM_Trigger100EventsInOneFrame(benchmark::State& state) {
    Engine::Debug::SetConsoleOutput(false);
    Engine::Reset();
    (void)Engine::AudioSystem::Instance();

    // 4800 samples at 48000 per second last 0.1 s. The containers below find the clip by its name,
    // so the two strings must match.
    auto clip = Engine::AudioClip::Create("beep", 4800, 1, 48000);
    const std::vector<float> data(4800, 0.25f);
    clip->SetData(data, 0);
    auto pack = std::make_shared<Vaula::VaulaSoundPack>("Pack");
    pack->clips = {clip};
    auto init = std::make_shared<Vaula::VaulaInitPack>("Init");
    for (int id = 0; id < 10; ++id) {
        auto container = std::make_shared<Vaula::Common::ClipPlayableContainer>();
        container->m_ContainerName = "C" + std::to_string(id);
        container->clipName = "beep";
        auto event = std::make_shared<Vaula::VaulaEvent>();
        event->vaulaName = "E" + std::to_string(id);
        event->AddAction(Vaula::VaulaAction(Vaula::VaulaActionType::Play, container));
        init->vaulaEvents.emplace_back(id, event);
    }
    Engine::GameObject& object = Engine::GameObject::Create("Audio");
    // The object stays inactive while the service is added, so that its start-up runs only at
    // SetActive(true), when both packs are set.
    object.SetActive(false);
    auto& service = object.AddComponent<Vaula::VaulaAudioService>();
    service.initPack = init;
    service.soundPacks = {pack};
    object.SetActive(true);

    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // The remainder spreads the 100 triggers evenly, ten to each of the ids 0 to 9.
            service.TriggerEvent(i % 10);
        }
        Engine::RunFrame(kFrameTime);
        // The 80 frames run untimed and last 80 / 64 = 1.25 s, well past the clips' end. Without
        // them players would pile up from one iteration to the next.
        state.PauseTiming();
        // Let the 0.1 s clips end and the clean-up return every player.
        Engine::StepFrames(80, kFrameTime);
        state.ResumeTiming();
    }
    // Given as a rate: 100 events per iteration, divided by the measured time.
    state.counters["events"] = benchmark::Counter(100.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
    Engine::Reset();
}
BENCHMARK(BM_Trigger100EventsInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
