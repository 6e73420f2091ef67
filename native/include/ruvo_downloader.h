#ifndef RUVO_DOWNLOADER_H
#define RUVO_DOWNLOADER_H
/* libruvo-downloader: downloads into the SDK's cache folder through libruvo-http. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

static const int64_t RUVO_DOWNLOADER_LISTENER_ID_INVALID = -1;

/* 2 bytes. */
typedef struct Marshaling_C_API_DownloaderConfig {
    int16_t maxConcurrentDownloads;
} Marshaling_C_API_DownloaderConfig;

/* result is a RuvoResult; path is the file in the cache folder (null unless RUVO_RESULT_OK). */
typedef void (*DownloaderResultCallback)(int64_t downloadId, int32_t result, const char* path, void* userData);
/* A listener hears of every download's end. */
typedef void (*DownloaderListenerCallback)(int64_t downloadId, int32_t result, const char* url, void* userData);

typedef struct DownloaderState {
    void* impl;
    void* internalRuvoData;
} DownloaderState;

typedef struct DownloaderApi {
    /* fileName is a plain name inside the cache folder (no separators, not "." or ".."). */
    int64_t (*download)(DownloaderState state, const char* url, const char* fileName, DownloaderResultCallback callback,
                        void* userData);
    /* Writes the cached file's path (with its zero) when length allows; *required is its size, 0 when not cached. */
    void (*request_file_from_cache)(DownloaderState state, const char* fileName, char* buffer, uint64_t length,
                                    uint64_t* required);
    uint8_t (*remove_file_from_cache)(DownloaderState state, const char* fileName);
    void (*set_cache_expiry_time)(DownloaderState state, int64_t seconds);
    void (*clear_cache)(DownloaderState state);
    uint8_t (*cancel)(DownloaderState state, int64_t downloadId);
    uint8_t (*try_pause)(DownloaderState state, int64_t downloadId);
    uint8_t (*try_resume)(DownloaderState state, int64_t downloadId);
    int64_t (*subscribe)(DownloaderState state, DownloaderListenerCallback callback, void* userData);
    uint8_t (*unsubscribe)(DownloaderState state, int64_t listenerId);
} DownloaderApi;

typedef struct DownloaderModule {
    DownloaderState state;
    DownloaderApi api;
} DownloaderModule;

DownloaderModule* ruvo_downloader_instantiate(void* logger, void* dirProvider, void* time, void* timer, void* fileSystem,
                                              void* http, void* taskQueue, Marshaling_C_API_DownloaderConfig config);
void ruvo_downloader_free(DownloaderModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_downloader_standin_fail_next_instantiate(void);
int32_t ruvo_downloader_standin_free_count(void);
void ruvo_downloader_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th pointer argument of instantiate (0 to 6) and the configuration it received. */
void* ruvo_downloader_standin_dependency(const DownloaderModule* instance, int32_t index);
Marshaling_C_API_DownloaderConfig ruvo_downloader_standin_config(const DownloaderModule* instance);
/* Blocks until every download started so far has ended. */
void ruvo_downloader_standin_drain(const DownloaderModule* instance);

#ifdef __cplusplus
}
#endif
#endif
