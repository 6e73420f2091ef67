// The store 100,000 deliveries leave behind: each credited once through the binding with
// its delivery id as the transaction reference, as a receiver does. Ours: a new inventory
// instance reads the store (bounded read, parse, balances and receipts taken) and answers a
// balance. Baseline: the same file read with an ifstream and parsed by nlohmann::json.
// Counters: the store's size in bytes and the receipts it holds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

#include <Vesk/RUVO/Inventory/API/Inventory.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>

namespace {

using namespace Vesk::RUVO::Inventory::Data;
using Vesk::RUVO::Inventory::API::Inventory;
using Vesk::RUVO::RootDirProvider::API::RootDirProvider;

constexpr int Deliveries = 100000;
constexpr std::int64_t Coins = 10;

// A memory file system when there is one: the store is rewritten and fsynced per credit.
std::filesystem::path Root() {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return base / ("inventory-bench-" + std::to_string(getpid()));
}

struct Folders {
    Folders() : provider(nullptr, Dir("cache"), Dir("synced"), Dir("nonSynced"), Dir("assets"), Dir("shared")) {}
    ~Folders() { provider.Dispose(); }
    static std::string Dir(const char* name) { return (Root() / name).string(); }
    RootDirProvider provider;
};

// Credits the deliveries once per run and answers the store's path.
const std::filesystem::path& Store() {
    static const struct RemovedAtExit {
        ~RemovedAtExit() {
            std::error_code error;
            std::filesystem::remove_all(Root(), error);
        }
    } removed;
    static const std::filesystem::path store = [] {
        std::filesystem::remove_all(Root());
        Folders folders;
        Inventory inventory(nullptr, nullptr, nullptr, &folders.provider, nullptr, nullptr, nullptr, nullptr);
        const InventoryItemHandle coins = *inventory.GetSingleCardinalityItemHandle(InventoryItemTypeIdSingle(Coins)).ItemHandle;
        for (int i = 1; i <= Deliveries; ++i) {
            InventoryTrackingMetadata tracking;
            tracking.TransactionRef = "delivery-" + std::to_string(i);
            (void)inventory.ChangeBalanceTransaction(coins, 1, tracking);
        }
        inventory.Dispose();
        return Root() / "synced" / "inventory.json";
    }();
    return store;
}

void Describe(benchmark::State& state) {
    std::ifstream in(Store(), std::ios::binary);
    const nlohmann::json json = nlohmann::json::parse(in);
    state.counters["store_bytes"] = static_cast<double>(std::filesystem::file_size(Store()));
    state.counters["receipts"] = static_cast<double>(json.contains("applied") ? json["applied"].size() : 0);
}

void LoadThroughTheStandIn(benchmark::State& state) {
    (void)Store();
    Folders folders;
    std::uint32_t balance = 0;
    for (auto _ : state) {
        Inventory inventory(nullptr, nullptr, nullptr, &folders.provider, nullptr, nullptr, nullptr, nullptr);
        balance = inventory.GetBalance(InventoryItemHandle(Coins)).Balance;
        inventory.Dispose();
    }
    if (balance != Deliveries) {
        state.SkipWithError("the balance read is not the deliveries credited");
    }
    Describe(state);
}

void PlainReadAndParse(benchmark::State& state) {
    (void)Store();
    std::size_t members = 0;
    for (auto _ : state) {
        std::ifstream in(Store(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        members += nlohmann::json::parse(text).size();
    }
    benchmark::DoNotOptimize(members);
    Describe(state);
}

BENCHMARK(LoadThroughTheStandIn)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainReadAndParse)->Unit(benchmark::kMicrosecond);

}  // namespace
