// The kit's checked reader (depth, NUL bytes and non-finite numbers) against nlohmann's
// plain parse of the same document with the words written as 0, over a document built to
// hurt a reader that re-parses when a string equals its stand-in: many strings shaped like
// stand-ins, and one NaN.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Vesk/Json/JsonSerializer.hpp"

namespace {

std::string Crafted(const int strings, const char* word) {
    std::string text = "[";
    for (int i = 0; i < strings; ++i) {
        text += "\"\\u001fvesk-" + std::to_string(i) + ":NaN\",";
    }
    return text + word + "]";
}

void BM_KitParseWithNaN(benchmark::State& state) {
    const std::string text = Crafted(static_cast<int>(state.range(0)), "NaN");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Vesk::Json::JsonSerializer::ParseChecked(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_PlainParseWithZero(benchmark::State& state) {
    const std::string text = Crafted(static_cast<int>(state.range(0)), "0");
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_KitParseWithNaN)->Arg(100)->Arg(4000);
BENCHMARK(BM_PlainParseWithZero)->Arg(100)->Arg(4000);
