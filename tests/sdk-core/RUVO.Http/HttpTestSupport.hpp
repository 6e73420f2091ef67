#pragma once
// What the HTTP tests share: the module with its stand-in's control entries, and a
// recorder of one request's callbacks (filled on the library's thread, read after drain).
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Http/API/Http.hpp>

namespace TestHttp {

struct HttpStandin {
    TestSupport::StandinLibrary library{"libruvo-http"};

    // The symbol is found by name and called through the signature written here, which the
    // compiler cannot check against the library.
    void Drain(const Vesk::RUVO::Http::API::Http& module) const {
        library.Get<void (*)(const HttpModule*)>("ruvo_http_standin_drain")(
            reinterpret_cast<const HttpModule*>(module.NativeInstancePtr()));
    }
    std::int32_t ChunksOutstanding() const {
        return library.Get<std::int32_t (*)()>("ruvo_http_standin_chunks_outstanding")();
    }
};

struct Recorder {
    mutable std::mutex mutex;
    std::vector<std::int64_t> responseIds;
    std::optional<Vesk::RUVO::Http::Data::HttpConnectionStatus> connection;
    std::optional<Vesk::RUVO::Http::Data::HttpResponse> response;
    int responses = 0;
    int chunks = 0;
    std::string body;

    Vesk::RUVO::Http::Data::HttpResponseCallback OnResponse() {
        return [this](std::int64_t id, Vesk::RUVO::Http::Data::HttpConnectionStatus status,
                      const std::optional<Vesk::RUVO::Http::Data::HttpResponse>& record) {
            const std::lock_guard lock(mutex);
            responseIds.push_back(id);
            // A later response overwrites this one while the ids and the count grow, so a
            // duplicate callback shows as responses == 2.
            connection = status;
            response = record;
            ++responses;
        };
    }
    Vesk::RUVO::Http::Data::HttpProgressCallback OnProgress() {
        return [this](std::int64_t, const std::vector<std::uint8_t>& data) {
            const std::lock_guard lock(mutex);
            // Pieces join in arrival order: "ab" then "cd" leaves chunks at 2 and body "abcd".
            ++chunks;
            body.append(data.begin(), data.end());
        };
    }
};

}  // namespace TestHttp
