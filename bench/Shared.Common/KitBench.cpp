// The kit bus publishing to 100 handlers against a plain std::function loop, and LRU
// cache hits and misses against a plain std::unordered_map + std::list LRU.
#include <benchmark/benchmark.h>

#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "Vesk/Shared/Common/DataStructures/LRUCache.hpp"
#include "Vesk/Shared/Common/EventBus/EventBus.hpp"

using namespace Vesk::Shared::Common;

namespace {

// Measures event dispatch and cache lookups, each in a kit version and a plain one with the same
// workload. The dispatch pair calls Listener::OnScored on 100 listeners per iteration. The cache
// pairs share Bound and Path: the hit runs fill the cache first and then cycle through its keys,
// while the miss runs ask for ever larger keys.
constexpr int Handlers = 100;
constexpr int Bound = 512;

struct Scored : IEvent {
    int points = 1;
};

struct Listener {
    long long sum = 0;
    void OnScored(const Scored& event) { sum += event.points; }
};

void BM_KitBusPublish(benchmark::State& state) {
    // Sized once and never grown, because the handlers keep pointers to its elements. Declared
    // before the bus, it is also destroyed after it.
    std::vector<Listener> listeners(Handlers);
    EventBusNs::EventBus bus;
    for (Listener& listener : listeners) {
        bus.Subscribe<Scored>(EventHandlerOf<Scored>::Bind<&Listener::OnScored>(&listener));
    }
    const Scored event;
    for (auto _ : state) {
        bus.Publish(event);
    }
    benchmark::DoNotOptimize(listeners.front().sum);
    // One item is one handler call, so the rate reads as calls per second and not publishes.
    state.SetItemsProcessed(state.iterations() * Handlers);
}

void BM_PlainFunctionLoop(benchmark::State& state) {
    std::vector<Listener> listeners(Handlers);
    std::vector<std::function<void(const Scored&)>> handlers;
    for (Listener& listener : listeners) {
        handlers.emplace_back([&listener](const Scored& event) { listener.OnScored(event); });
    }
    const Scored event;
    for (auto _ : state) {
        for (const auto& handler : handlers) {
            handler(event);
        }
    }
    benchmark::DoNotOptimize(listeners.front().sum);
    state.SetItemsProcessed(state.iterations() * Handlers);
}

std::string Path(const int key) { return "Assets/" + std::to_string(key); }

// The textbook LRU cache: a map into a list of (key, value), most recent first.
class PlainLru {
public:
    explicit PlainLru(const std::size_t bound) : bound_(bound) {}

    // The returned reference points into the list node and stays valid until that key is evicted.
    const std::string& Get(const int key) {
        const auto found = map_.find(key);
        if (found != map_.end()) {
            // Relinks the node at the front without copying it, so the iterator stored in the map
            // stays valid.
            list_.splice(list_.begin(), list_, found->second);
            return found->second->second;
        }
        // Evicting before inserting keeps the size within bound_, which must be at least 1 because
        // back() needs a non-empty list.
        if (map_.size() >= bound_) {
            // The key is read from the last node, so the map entry has to go before pop_back
            // destroys that node.
            map_.erase(list_.back().first);
            list_.pop_back();
        }
        list_.emplace_front(key, Path(key));
        map_.emplace(key, list_.begin());
        return list_.front().second;
    }

private:
    std::size_t bound_;
    std::list<std::pair<int, std::string>> list_;
    std::unordered_map<int, std::list<std::pair<int, std::string>>::iterator> map_;
};

void BM_KitLruHit(benchmark::State& state) {
    LRUCache<int, std::string> cache(Bound, Path);
    for (int key = 0; key < Bound; ++key) {
        cache.Get(key);
    }
    int key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.Get(key));
        // 7 and 512 share no factor, so the walk visits all 512 keys before repeating; 511 is
        // followed by 518 % 512 = 6. Consecutive reads thus never ask for the same key.
        key = (key + 7) % Bound;
    }
}

void BM_PlainLruHit(benchmark::State& state) {
    PlainLru cache(Bound);
    for (int key = 0; key < Bound; ++key) {
        cache.Get(key);
    }
    int key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.Get(key));
        key = (key + 7) % Bound;
    }
}

// Every read is a new key at the bound: compute, insert, drop the oldest.
void BM_KitLruMiss(benchmark::State& state) {
    LRUCache<int, std::string> cache(Bound, Path);
    int key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.Get(key++));
    }
}

void BM_PlainLruMiss(benchmark::State& state) {
    PlainLru cache(Bound);
    // Keys 0 to 511 only fill the cache; from key 512 on, each read also evicts one.
    int key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.Get(key++));
    }
}

}  // namespace

BENCHMARK(BM_KitBusPublish);
BENCHMARK(BM_PlainFunctionLoop);
BENCHMARK(BM_KitLruHit);
BENCHMARK(BM_PlainLruHit);
BENCHMARK(BM_KitLruMiss);
BENCHMARK(BM_PlainLruMiss);
