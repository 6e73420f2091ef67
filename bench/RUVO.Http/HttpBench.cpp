// One iteration: 1,000 sequential GETs of a 64-byte body from a loopback server, each
// waited for before the next. Ours goes through the binding (request record laid out,
// stand-in transfer on its own thread, body chunk and response handed back through the
// static entries); the baseline is one libcurl easy handle doing the same transfers.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <condition_variable>
#include <mutex>

#include <Vesk/RUVO/Http/API/Http.hpp>

#include "LoopbackHttpServer.hpp"

namespace {

constexpr int RequestsPerIteration = 1000;

TestHttp::LoopbackHttpServer& Server() {
    static TestHttp::LoopbackHttpServer server(1 << 30);
    return server;
}

void ThroughTheBinding(benchmark::State& state) {
    using namespace Vesk::RUVO::Http;
    API::Http http(nullptr, nullptr, nullptr, Data::HttpConstants::HttpDefaultConfig());
    const Data::HttpRequest request(Server().Url("/bytes/64"), Data::HttpRequestType::RUVO_HTTP_TYPE_GET, 5000);
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < RequestsPerIteration; ++i) {
            API::HandlerPtr handler;
            std::int64_t id = 0;
            answered = false;
            http.Send(
                request, std::nullopt,
                [&](std::int64_t, Data::HttpConnectionStatus, const std::optional<Data::HttpResponse>&) {
                    const std::lock_guard lock(mutex);
                    answered = true;
                    done.notify_one();
                },
                [&](std::int64_t, const std::vector<std::uint8_t>& data) { bytes += data.size(); }, id,
                Vesk::RUVO::TaskQueue::Data::TaskQueueHandlerType::RUVO_TASK_QUEUE_BACKGROUND_HANDLER, handler);
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return answered; });
            lock.unlock();
            handler->Dispose();
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * RequestsPerIteration);
    http.Dispose();
}

std::size_t Count(char*, std::size_t size, std::size_t count, void* user) {
    *static_cast<std::size_t*>(user) += size * count;
    return size * count;
}

void CurlAlone(benchmark::State& state) {
    CURL* const easy = curl_easy_init();
    const std::string url = Server().Url("/bytes/64");
    std::size_t bytes = 0;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Count);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bytes);
    for (auto _ : state) {
        for (int i = 0; i < RequestsPerIteration; ++i) {
            curl_easy_perform(easy);
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * RequestsPerIteration);
    curl_easy_cleanup(easy);
}

}  // namespace

BENCHMARK(CurlAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ThroughTheBinding)->Unit(benchmark::kMillisecond)->UseRealTime();
