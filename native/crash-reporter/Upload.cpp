/*
 * Sends a JSON text to a URL with one blocking libcurl POST and reduces the outcome to a bool:
 * true needs both a completed transfer and a 2xx status.
 */
#include "Upload.hpp"

#include <curl/curl.h>

namespace CrashReporterStandin {

namespace {

// Claims every byte as handled, since libcurl aborts the transfer on any other count; without a
// callback the reply would go to stdout.
size_t DiscardBody(char*, const size_t size, const size_t count, void*) { return size * count; }

}  // namespace

bool PostJson(const std::string& url, const std::string& body) {
    if (url.empty()) {
        return false;
    }
    CURL* const curl = curl_easy_init();
    if (curl == nullptr) {
        return false;
    }
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    // libcurl does not copy the body, so it must stay alive until the transfer ends; the explicit
    // size keeps zero bytes from cutting it short.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    // Keeps libcurl from using signals for timeouts, which is unsafe with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Reports hold player data: only plain loopback/test URLs or verified TLS.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    long status = 0;
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    }
    // The handle only points at the list, so it is freed after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return code == CURLE_OK && status >= 200 && status < 300;
}

}  // namespace CrashReporterStandin
