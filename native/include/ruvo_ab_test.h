#ifndef RUVO_AB_TEST_H
#define RUVO_AB_TEST_H
/* libruvo-ab-test: the player's experiment assignments, fetched from the backend, and one
 * experiment's data (case, version, state, exposure). */
#include <stdint.h>

#include "ruvo_commons.h"
#include "ruvo_json_rpc.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AbTestState {
    void* impl;
    void* internalRuvoData;
} AbTestState;

typedef struct Marshaling_C_API_AbTestExperimentData {
    uint32_t caseNum;
    int32_t version;
    int32_t state;
    uint8_t isExposedToUser;
} Marshaling_C_API_AbTestExperimentData;

typedef void (*Marshaling_C_API_AbTestFetchSuccessCallback)(void* userData);
typedef void (*Marshaling_C_API_AbTestFetchFailureCallback)(const Marshaling_C_API_JsonRpcError* error, void* userData);
typedef void (*Marshaling_C_API_AbTestDataSyncCallback)(const char* const* experimentNames, uint64_t experimentNamesCount,
                                                        void* userData);

typedef struct AbTestApi {
    void (*register_experiment)(AbTestState state, const char* experimentName);
    int64_t (*fetch_assignments)(AbTestState state, Marshaling_C_API_AbTestFetchSuccessCallback successCallback,
                                 Marshaling_C_API_AbTestFetchFailureCallback failureCallback, void* userData);
    uint8_t (*cancel_fetch_callbacks)(AbTestState state, int64_t callbackId);
    int64_t (*subscribe_data_sync)(AbTestState state, Marshaling_C_API_AbTestDataSyncCallback callback, void* userData);
    uint8_t (*unsubscribe_data_sync)(AbTestState state, int64_t callbackId);
    Marshaling_C_API_AbTestExperimentData (*get_experiment_data)(AbTestState state, const char* experimentName);
    Marshaling_C_API_AbTestExperimentData (*get_experiment_data_and_set_exposed)(AbTestState state,
                                                                                 const char* experimentName);
} AbTestApi;

typedef struct AbTestModule {
    AbTestState state;
    AbTestApi api;
} AbTestModule;

AbTestModule* ruvo_ab_test_instantiate(void* logger, void* cuidProvider, void* time, void* rootDirProvider,
                                       void* fileSystem, void* tracking, void* jsonRpc, const char* torvelServerUrl);
void ruvo_ab_test_free(AbTestModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_ab_test_standin_fail_next_instantiate(void);
int32_t ruvo_ab_test_standin_free_count(void);
void ruvo_ab_test_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* Replaces the experiment set with this JSON text ({"experiments":[{"name","cases","version"}]}). */
void ruvo_ab_test_standin_set_experiments(AbTestModule* instance, const char* json);
/* Non-zero: fetches wait for drain (or fire_failure) instead of running at once. */
void ruvo_ab_test_standin_hold_fetches(AbTestModule* instance, int32_t on);
/* Runs the fetches under way (also held ones) to their end. */
void ruvo_ab_test_standin_drain(AbTestModule* instance);
/* Tells the data-sync subscribers these names with this count, on the calling thread. */
void ruvo_ab_test_standin_fire_data_sync(AbTestModule* instance, const char* const* names, uint64_t count);
/* Calls the failure callback of the fetch with this id with this error (null: none). */
void ruvo_ab_test_standin_fire_failure(AbTestModule* instance, int64_t callbackId, const Marshaling_C_API_JsonRpcError* error);
/* The names registered so far, joined by ','. */
const char* ruvo_ab_test_standin_registered(AbTestModule* instance);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_ab_test_standin_dependency(const AbTestModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
