#ifndef RUVO_FILE_SYSTEM_H
#define RUVO_FILE_SYSTEM_H
/* libruvo-file-system: native file access bound to the Android activity. The SDK's managed side calls no table entry; it only hands
 * the instance pointer to other libraries, so the entries are opaque here. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FileSystemState {
    void* impl;
    void* internalRuvoData;
} FileSystemState;

typedef struct FileSystemApi {
    void (*open)(void);
    void (*next_entry)(void);
    void (*get_entry_name)(void);
    void (*free_entry_handle)(void);
    void (*close)(void);
    void (*create)(void);
    void (*create_recursive)(void);
    void (*copy)(void);
    void (*equivalent)(void);
    void (*remove)(void);
    void (*rename)(void);
    void (*status)(void);
    void (*open_file)(void);
    void (*close_file)(void);
    void (*read)(void);
    void (*write)(void);
    void (*seek)(void);
    void (*tell)(void);
    void (*flush)(void);
    void (*sync)(void);
    void (*save_data_atomic)(void);
    void (*subscribe)(void);
    void (*unsubscribe)(void);
} FileSystemApi;

typedef struct FileSystemModule {
    FileSystemState state;
    FileSystemApi api;
} FileSystemModule;

FileSystemModule* ruvo_file_system_instantiate_android(void* logger, void* taskQueue, void* activityProvider);
void ruvo_file_system_free(FileSystemModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_file_system_standin_fail_next_instantiate(void);
int32_t ruvo_file_system_standin_free_count(void);
void ruvo_file_system_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th pointer argument the module was created with (in instantiate's order). */
void* ruvo_file_system_standin_dependency(const FileSystemModule* instance, int32_t index);

#ifdef __cplusplus
}
#endif
#endif
