#ifndef RUVO_CLOUDSTORAGE_H
#define RUVO_CLOUDSTORAGE_H
/* libruvo-cloudstorage: the SDK's key/value storage. A loaded collection's keys and values
 * stay the library's until the collection is handed back through free_collection. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 32 bytes. */
typedef struct CloudstorageKeyvalue {
    const uint8_t* key;
    uint64_t keySize;
    const uint8_t* value;
    uint64_t valueSize;
} CloudstorageKeyvalue;

/* 16 bytes. */
typedef struct CloudstorageCollectionNative {
    CloudstorageKeyvalue* keyvalues;
    uint32_t keyvaluesCount;
} CloudstorageCollectionNative;

typedef struct CloudstorageState {
    void* impl;
    void* internal_ruvo_data;
} CloudstorageState;

typedef struct CloudstorageApi {
    void (*enable)(CloudstorageState state, uint8_t enableFlag);
    uint8_t (*is_enabled)(CloudstorageState state);
    void (*save)(CloudstorageState state, const char* key, const char* value, const char* index);
    void (*save_binary)(CloudstorageState state, const char* key, const char* value, uint64_t valueSize, const char* index);
    /* RUVO_RESULT_OK with the value in buffer; *bufferSize is the value's size in every answer. */
    int32_t (*load)(CloudstorageState state, const char* key, void* buffer, uint64_t capacity, uint64_t* bufferSize);
    CloudstorageCollectionNative (*load_index)(CloudstorageState state, const char* index);
    CloudstorageCollectionNative (*load_all_data)(CloudstorageState state);
    void (*clear_key)(CloudstorageState state, const char* key);
    void (*clear_index_data)(CloudstorageState state, const char* index);
    void (*clear_data)(CloudstorageState state);
    void (*wipe)(CloudstorageState state);
    /* A copy of a loaded collection's header and entries: the memory behind them is released. */
    void (*free_collection)(CloudstorageState state, const CloudstorageCollectionNative* collection);
} CloudstorageApi;

typedef struct CloudstorageModule {
    CloudstorageState state;
    CloudstorageApi api;
} CloudstorageModule;

CloudstorageModule* ruvo_cloudstorage_instantiate_android(void* logger, void* activityProvider);
void ruvo_cloudstorage_free(CloudstorageModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_cloudstorage_standin_fail_next_instantiate(void);
int32_t ruvo_cloudstorage_standin_free_count(void);
void ruvo_cloudstorage_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The last block handed to free_collection: its address and up to capacity of its bytes
   (16 + 32 x count); collections still loaded and not handed back. */
void ruvo_cloudstorage_standin_last_freed(const CloudstorageModule* instance, uintptr_t* address, uint8_t* bytes,
                                          uint64_t capacity, uint64_t* size);
int32_t ruvo_cloudstorage_standin_outstanding(const CloudstorageModule* instance);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_cloudstorage_standin_dependency(const CloudstorageModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
