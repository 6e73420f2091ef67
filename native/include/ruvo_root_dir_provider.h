#ifndef RUVO_ROOT_DIR_PROVIDER_H
#define RUVO_ROOT_DIR_PROVIDER_H
/* libruvo-root-dir-provider: the SDK's directories: cache, synced home, non-synced home, game assets and shared. The SDK's managed side calls no table entry; it only hands
 * the instance pointer to other libraries, so the entries are opaque here. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RootDirProviderState {
    void* impl;
    void* internalRuvoData;
} RootDirProviderState;

typedef struct RootDirProviderApi {
    void (*create)(void);
    void (*create_empty)(void);
    void (*retrieve_game_asset_path)(void);
    void (*append)(void);
    void (*render_path)(void);
    void (*free_handle)(void);
} RootDirProviderApi;

typedef struct RootDirProviderModule {
    RootDirProviderState state;
    RootDirProviderApi api;
} RootDirProviderModule;

RootDirProviderModule* ruvo_root_dir_provider_instantiate(void* logger, const char* cacheDir, const char* syncedHomeDir, const char* nonSyncedHomeDir, const char* gameAssetsDir, const char* sharedDir);
void ruvo_root_dir_provider_free(RootDirProviderModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_root_dir_provider_standin_fail_next_instantiate(void);
int32_t ruvo_root_dir_provider_standin_free_count(void);
void ruvo_root_dir_provider_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th pointer argument the module was created with (in instantiate's order). */
void* ruvo_root_dir_provider_standin_dependency(const RootDirProviderModule* instance, int32_t index);
/* The index-th text argument the module was created with. */
const char* ruvo_root_dir_provider_standin_text(const RootDirProviderModule* instance, int32_t index);

#ifdef __cplusplus
}
#endif
#endif
