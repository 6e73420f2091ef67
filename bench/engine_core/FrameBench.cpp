// Frame cost of the engine loop with many updating objects.
#include <benchmark/benchmark.h>

#include <Engine/Engine.hpp>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

class Spinner : public Engine::Behaviour {
public:
    void Update() override { angle += Engine::Time::deltaTime(); }
    float angle = 0.0f;
};

void FrameWithUpdatingObjects(benchmark::State& state) {
    Engine::Reset();
    Engine::Debug::SetConsoleOutput(false);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Engine::GameObject::Create("spinner").AddComponent<Spinner>();
    }
    Engine::StepFrames(3, 0.016f);  // Start calls and warm-up
    const long before = allocations.load();
    for (auto _ : state) {
        Engine::RunFrame(0.016f);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
    Engine::Reset();
}

}  // namespace

BENCHMARK(FrameWithUpdatingObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Counts heap allocations so the steady frame can be checked for none. These replace the
// global operators, so malloc/free pair correctly; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* const p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
