#ifndef RUVO_HELP_CENTER_H
#define RUVO_HELP_CENTER_H
/* libruvo-help-center: shows a help-center page with optional context; the close callback
 * may come any number of times. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HelpCenterState {
    void* impl;
    void* internalRuvoData;
} HelpCenterState;

/* 16 bytes. */
typedef struct Marshaling_C_API_HelpCenterAbTest {
    const char* name;
    int32_t testCase;
} Marshaling_C_API_HelpCenterAbTest;

/* 8 bytes. */
typedef struct Marshaling_C_API_HelpCenterBoosterInventoryItem {
    int32_t id;
    int32_t amount;
} Marshaling_C_API_HelpCenterBoosterInventoryItem;

/* 16 bytes. */
typedef struct Marshaling_C_API_HelpCenterOption {
    const char* name;
    const char* value;
} Marshaling_C_API_HelpCenterOption;

/* 64 bytes; the counts are unsigned. */
typedef struct Marshaling_C_API_HelpCenterOptionalParams {
    const char* lastLevel;
    int32_t goldBalance;
    Marshaling_C_API_HelpCenterAbTest* activeAbTests;
    uint32_t activeAbTestsCount;
    Marshaling_C_API_HelpCenterBoosterInventoryItem* boosterInventoryItems;
    uint32_t boosterInventoryItemsCount;
    Marshaling_C_API_HelpCenterOption* options;
    uint32_t optionsCount;
} Marshaling_C_API_HelpCenterOptionalParams;

typedef void (*Marshaling_C_API_HelpCenterCloseViewCallback)(void* userData);

typedef struct HelpCenterApi {
    int64_t (*show)(HelpCenterState state, int32_t page, Marshaling_C_API_HelpCenterOptionalParams optionalParams,
                    Marshaling_C_API_HelpCenterCloseViewCallback callback, void* userData);
} HelpCenterApi;

typedef struct HelpCenterModule {
    HelpCenterState state;
    HelpCenterApi api;
} HelpCenterModule;

HelpCenterModule* ruvo_help_center_instantiate(void* logger, void* rootDirProvider, void* fileSystem, void* popupWebview,
                                               void* cuidProvider, void* sessionKeyProvider, void* signInSourceProvider,
                                               void* tracking, void* trackingIdProvider, void* deviceInfo,
                                               const char* appVersion, int32_t veskAppId, int32_t buildType);
void ruvo_help_center_free(HelpCenterModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_help_center_standin_fail_next_instantiate(void);
int32_t ruvo_help_center_standin_free_count(void);
void ruvo_help_center_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* What the last show received, copied during the call, as one line:
 * "page=<p> lastLevel=<t|null> gold=<n> abTests=<name:case,...> boosters=<id:amount,...> options=<name=value,...>". */
const char* ruvo_help_center_standin_last_show(HelpCenterModule* instance);
/* Closes the view of the show with this id (its callback is called on the calling thread);
 * answers 0 for an unknown id. */
int32_t ruvo_help_center_standin_close(HelpCenterModule* instance, int64_t showId);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_help_center_standin_dependency(const HelpCenterModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
