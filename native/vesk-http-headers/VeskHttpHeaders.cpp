// libruvo-vesk-http-headers stand-in: an ordered list of headers built at instantiate
// from the app id, the version and what the device-information module reports; get
// reports them all, in order, before it returns; set replaces a key's value or appends.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_device_info.h"
#include "ruvo_vesk_http_headers.h"

namespace {

struct HeadersImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    // Guards headers once the block is handed out. Instantiate fills the list without it, because
    // no other thread can reach impl yet.
    std::mutex mutex;
    // A vector of pairs, not a map, so that headers are reported in the order they were added.
    std::vector<std::pair<std::string, std::string>> headers;
};

std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

// Each info block is created, copied from and given back before the next is asked for. The header
// texts are owned copies, so they stay valid after the device module frees its own.
void AddDeviceHeaders(HeadersImpl& self, DeviceInfoModule* const device) {
    if (device == nullptr) {
        return;
    }
    Marshaling_C_API_DeviceOsInfo* const os = device->api.create_device_os_info(device->state);
    // A missing info block adds no headers at all, whereas a null text inside a present block adds
    // the header with an empty value.
    if (os != nullptr) {
        self.headers.emplace_back("X-Vesk-Os-Name", TextOf(os->osName));
        self.headers.emplace_back("X-Vesk-Os-Version", TextOf(os->osVersion));
    }
    // Called even when os is null, so the device module must accept null here.
    device->api.free_device_os_info(device->state, os);
    Marshaling_C_API_DeviceSpecificInfo* const specific = device->api.create_device_specific_info(device->state);
    if (specific != nullptr) {
        self.headers.emplace_back("X-Vesk-Device-Model", TextOf(specific->modelName));
        self.headers.emplace_back("X-Vesk-Locale", TextOf(specific->localeInfo.veskLocale));
    }
    device->api.free_device_specific_info(device->state, specific);
}

uint8_t GetHeaders(VeskHttpHeadersState state, Marshaling_C_API_VeskHttpHeadersGetHeadersCallback callback,
                   void* userData) {
    auto& self = StandinCore::SelfOf<HeadersImpl>(state);
    if (callback == nullptr) {
        return 0;
    }
    std::vector<std::pair<std::string, std::string>> snapshot;
    {
        const std::lock_guard lock(self.mutex);
        // The callbacks run on a copy with the lock released. A callback may therefore call
        // SetHeader, which would otherwise lock the same non-recursive mutex twice; its change
        // shows up in the next GetHeaders, not in this pass.
        snapshot = self.headers;
    }
    for (const auto& [key, value] : snapshot) {
        // Both pointers belong to the snapshot and die when GetHeaders returns, so a callback that
        // needs the texts later must copy them.
        callback(key.c_str(), value.c_str(), userData);
    }
    return 1;
}

uint8_t SetHeader(VeskHttpHeadersState state, const char* key, const char* value) {
    auto& self = StandinCore::SelfOf<HeadersImpl>(state);
    if (key == nullptr || key[0] == '\0') {
        return 0;
    }
    const std::lock_guard lock(self.mutex);
    for (auto& header : self.headers) {
        // Compares the text exactly, so "x-vesk-locale" does not match "X-Vesk-Locale" and would
        // be appended as a second header. A match keeps its place in the order.
        if (header.first == key) {
            // A null value empties the header; it does not remove it.
            header.second = TextOf(value);
            return 1;
        }
    }
    self.headers.emplace_back(key, TextOf(value));
    return 1;
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(vesk_http_headers)

RUVO_STANDIN_EXPORT VeskHttpHeadersModule* ruvo_vesk_http_headers_instantiate(void* const logger,
                                                                              void* const deviceInfo,
                                                                              const int32_t veskAppId,
                                                                              const char* const appVersion) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_vesk_http_headers_instantiate failed");
        return nullptr;
    }
    auto* impl = new HeadersImpl();
    impl->dependencies = StandinCore::Dependencies{logger, deviceInfo};
    impl->headers.emplace_back("X-Vesk-App-Id", std::to_string(veskAppId));
    impl->headers.emplace_back("X-Vesk-App-Version", TextOf(appVersion));
    // The device is queried once, here, so later changes on the device do not reach the list. Its
    // headers follow the two app headers, which fixes the order GetHeaders reports.
    AddDeviceHeaders(*impl, static_cast<DeviceInfoModule*>(deviceInfo));
    VeskHttpHeadersModule* block =
        StandinCore::MakeBlock<VeskHttpHeadersModule>(impl, VeskHttpHeadersApi{&GetHeaders, &SetHeader});
    // impl is still owned here when no block was made, so it is deleted along with the headers
    // gathered so far.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_vesk_http_headers_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_vesk_http_headers_free(VeskHttpHeadersModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<HeadersImpl>(instance);
    control.CountFree();
    control.Report("ruvo_vesk_http_headers_free");
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(vesk_http_headers, VeskHttpHeadersModule, HeadersImpl)
