#ifndef RUVO_DEVICE_INFO_H
#define RUVO_DEVICE_INFO_H
/* libruvo-device-info: facts about the device and live values. Records from the create
 * entries are the library's until handed back through the matching free entry. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* DeviceType, DeviceOs, DeviceSubplatform, NetworkType, CellularNetworkType: int32. */
enum { RUVO_DEVICE_TYPE_PHONE = 0, RUVO_DEVICE_TYPE_TABLET = 1, RUVO_DEVICE_TYPE_CONSOLE = 2, RUVO_DEVICE_TYPE_DESKTOP = 3, RUVO_DEVICE_TYPE_OTHER = 4 };
enum { RUVO_DEVICE_OS_ANDROID = 3, RUVO_DEVICE_OS_LINUX = 6, RUVO_DEVICE_OS_UNKNOWN = 8 };
enum { RUVO_NETWORK_TYPE_OFFLINE = 0, RUVO_NETWORK_TYPE_WIFI = 2, RUVO_NETWORK_TYPE_ETHERNET = 3, RUVO_NETWORK_TYPE_UNKNOWN = 4 };
enum { RUVO_CELLULAR_NETWORK_TYPE_NONE = 0 };

/* 56 bytes. */
typedef struct Marshaling_C_API_DeviceOsInfo {
    int32_t deviceType;
    int32_t osType;
    int32_t subplatform;
    const char* osName;
    const char* osVersion;
    const char* osVersionMajor;
    const char* osVersionMinor;
    const char* osVersionPatch;
} Marshaling_C_API_DeviceOsInfo;

/* 32 bytes. */
typedef struct Marshaling_C_API_DeviceLocaleInfo {
    const char* countryIso3166;
    const char* languageIso639;
    const char* veskLocale;
    const char* scriptIso15924;
} Marshaling_C_API_DeviceLocaleInfo;

/* 120 bytes; the locale is embedded at offset 32. */
typedef struct Marshaling_C_API_DeviceSpecificInfo {
    const char* manufacturer;
    const char* id;
    const char* modelName;
    const char* modelVersion;
    Marshaling_C_API_DeviceLocaleInfo localeInfo;
    uint32_t screenWidth;
    uint32_t screenHeight;
    const char* timeZone;
    const char* timeZoneName;
    const char* timeZoneOffset;
    uint32_t screenDpiX;
    uint32_t screenDpiY;
    uint64_t ramMemory;
    const char* cpuInfo;
} Marshaling_C_API_DeviceSpecificInfo;

/* 8 bytes. */
typedef struct Marshaling_C_API_DeviceNetworkInfo {
    int32_t networkType;
    int32_t cellullarNetworkType;
} Marshaling_C_API_DeviceNetworkInfo;

/* 56 bytes; networkHasRoaming is a one-byte boolean. */
typedef struct Marshaling_C_API_DeviceSimInfo {
    const char* operatorId;
    const char* operatorName;
    const char* operatorCountry;
    const char* networkId;
    const char* networkName;
    const char* networkCountry;
    int32_t networkType;
    uint8_t networkHasRoaming;
} Marshaling_C_API_DeviceSimInfo;

/* 16 bytes, handed by value. */
typedef struct Marshaling_C_API_DeviceInfoDisplayInfo {
    uint32_t screenWidth;
    uint32_t screenHeight;
    uint32_t screenDpiX;
    uint32_t screenDpiY;
} Marshaling_C_API_DeviceInfoDisplayInfo;

typedef void (*Marshaling_C_API_DeviceInfoOnDisplayChange)(Marshaling_C_API_DeviceInfoDisplayInfo displayInfo, void* userData);

typedef struct DeviceInfoState {
    void* impl;
    void* internalRuvoData;
} DeviceInfoState;

typedef struct DeviceInfoApi {
    Marshaling_C_API_DeviceOsInfo* (*create_device_os_info)(DeviceInfoState state);
    Marshaling_C_API_DeviceSpecificInfo* (*create_device_specific_info)(DeviceInfoState state);
    Marshaling_C_API_DeviceNetworkInfo* (*create_device_network_info)(DeviceInfoState state);
    Marshaling_C_API_DeviceSimInfo* (*create_device_sim_info)(DeviceInfoState state);
    void (*free_device_os_info)(DeviceInfoState state, Marshaling_C_API_DeviceOsInfo* osInfo);
    void (*free_device_specific_info)(DeviceInfoState state, Marshaling_C_API_DeviceSpecificInfo* specificInfo);
    void (*free_device_network_info)(DeviceInfoState state, Marshaling_C_API_DeviceNetworkInfo* networkInfo);
    void (*free_device_sim_info)(DeviceInfoState state, Marshaling_C_API_DeviceSimInfo* simInfo);
    uint64_t (*get_consumed_memory)(DeviceInfoState state);
    float (*get_cpu_usage)(DeviceInfoState state);
    uint8_t (*get_bytes_available)(DeviceInfoState state, const char* path, uint64_t* bytesOut);
    uint8_t (*has_internet_access)(DeviceInfoState state);
    uint8_t (*can_detect_headset)(DeviceInfoState state);
    uint8_t (*detect_headset)(DeviceInfoState state);
    int64_t (*subscribe_to_display_change)(DeviceInfoState state, Marshaling_C_API_DeviceInfoOnDisplayChange callback,
                                           void* userData);
    void (*unsubscribe_to_display_change)(DeviceInfoState state, int64_t id);
    float (*get_hardware_output_volume)(DeviceInfoState state);
} DeviceInfoApi;

typedef struct DeviceInfoModule {
    DeviceInfoState state;
    DeviceInfoApi api;
} DeviceInfoModule;

DeviceInfoModule* ruvo_device_info_instantiate_android(void* loggerModule, void* fileSystemModule, void* activityProvider,
                                                       void* taskQueue, void* timer, int32_t subplatform);
void ruvo_device_info_free(DeviceInfoModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_device_info_standin_fail_next_instantiate(void);
int32_t ruvo_device_info_standin_free_count(void);
void ruvo_device_info_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The display changed (the desktop window was resized; its watcher and tests feed this):
   every subscriber is told, on this thread. */
void ruvo_device_info_standin_set_display(const DeviceInfoModule* instance, Marshaling_C_API_DeviceInfoDisplayInfo display);
/* Create calls answered so far and free calls received (with a null pointer or not). */
int32_t ruvo_device_info_standin_creates(const DeviceInfoModule* instance);
int32_t ruvo_device_info_standin_frees(const DeviceInfoModule* instance);
/* Non-zero: the create entries answer 0. */
void ruvo_device_info_standin_set_create_null(int32_t on);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_device_info_standin_dependency(const DeviceInfoModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
