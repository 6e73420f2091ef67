// libruvo-device-info stand-in: the desktop's own facts. The OS comes from uname, memory
// from /proc, the locale from the environment (LC_ALL, LC_MESSAGES, LANG), the display
// from the last size the shell reported (1280x720 at 96 dpi until then). Every create
// answer is a fresh record whose texts the free entry releases with it.
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_device_info.h"

namespace {

// One switch for every instance in the library. While it is on, the create functions answer null
// but still count the call.
std::atomic<bool> createNull{false};

// Subscribe refuses a null callback, so the notification can call it without a test.
struct Subscriber {
    Marshaling_C_API_DeviceInfoOnDisplayChange callback = nullptr;
    void* userData = nullptr;
};

struct DeviceInfoImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    void* logger = nullptr;
    std::int32_t subplatform = 0;
    // Counts calls of the four create functions, including those that answer null. Atomic because
    // the count is raised without taking the mutex.
    std::atomic<std::int32_t> creates{0};
    // Counts calls of the four free functions, null records included, so a null answer that is
    // passed back to its free function keeps both counts equal.
    std::atomic<std::int32_t> frees{0};
    // Guards display and nextSubscriber.
    std::mutex mutex;
    Marshaling_C_API_DeviceInfoDisplayInfo display{1280, 720, 96, 96};
    // Called outside `mutex`; an unsubscribe returns once no call to that subscriber runs.
    StandinCore::SubscriberList<Subscriber> subscribers;
    std::int64_t nextSubscriber = 1;
};

// Gives each record text its own malloc block, terminator included, to be released by Release.
// Answers null if the allocation fails.
char* Copy(const std::string& text) {
    char* const copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}
// The cast is needed because the records hold const pointers. free accepts null, so a text whose
// copy failed needs no special case.
void Release(const char* text) { std::free(const_cast<char*>(text)); }

// A missing or unreadable file gives an empty string, as getline then leaves the line empty.
std::string ReadFirstLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// A value in kB from /proc/meminfo or /proc/self/status ("Key:   1234 kB"), in bytes.
std::uint64_t ProcKilobytes(const char* path, const std::string& key) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // The colon is part of the comparison, so a longer key that merely begins the same way
        // does not match. For "MemTotal:   16384 kB", strtoull skips the spaces, stops before "kB"
        // and the result is 16384 * 1024 = 16777216.
        if (line.rfind(key + ":", 0) == 0) {
            return std::strtoull(line.c_str() + key.size() + 1, nullptr, 10) * 1024u;
        }
    }
    // Also the answer when the file cannot be opened, so 0 means unknown.
    return 0;
}

// "en_GB.UTF-8" gives language "en" and country "GB"; "C" or nothing gives "en" and "US".
void Locale(std::string& language, std::string& country) {
    const char* value = nullptr;
    // The first variable that is set and not empty wins, which is the order of precedence POSIX
    // gives for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* const candidate = std::getenv(name);
        if (candidate != nullptr && candidate[0] != '\0') {
            value = candidate;
            break;
        }
    }
    std::string text = value != nullptr ? value : "";
    // Cuts off the encoding and the modifier: "de_DE@euro" becomes "de_DE" and "C.UTF-8" becomes
    // "C", which the test below then recognises. Without either mark the whole text is kept.
    text = text.substr(0, text.find_first_of(".@"));
    const auto underscore = text.find('_');
    if (text.empty() || text == "C" || text == "POSIX") {
        language = "en";
        country = "US";
        return;
    }
    // Without an underscore substr takes the whole text, so "eo" gives the language "eo" and an
    // empty country.
    language = text.substr(0, underscore);
    country = underscore == std::string::npos ? std::string() : text.substr(underscore + 1);
}

// The offset from UTC as sign, hours and minutes, such as "+0100". It is taken for the current
// moment, so it follows daylight saving time.
std::string TimeZoneOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%z", &local);
    return buffer;
}

// The zone's abbreviation at this moment, such as "CET" in winter and "CEST" in summer, not a
// region name.
std::string TimeZoneName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Z", &local);
    return buffer;
}

// Splits the kernel release into its version parts. "6.8.0-45-generic" is cut at the first '-' to
// "6.8.0" and gives "6", "8" and "0", while osVersion keeps the full text.
Marshaling_C_API_DeviceOsInfo* CreateOs(DeviceInfoState state) {
    auto& self = StandinCore::SelfOf<DeviceInfoImpl>(state);
    ++self.creates;
    if (createNull) {
        return nullptr;
    }
    utsname names{};
    uname(&names);
    const std::string release = names.release;
    std::vector<std::string> parts;
    std::stringstream stream(release.substr(0, release.find('-')));
    for (std::string part; std::getline(stream, part, '.');) {
        parts.push_back(part);
    }
    // Makes the three index accesses below valid whatever the release looks like. "6.8" gets an
    // empty patch text, and parts after the third are dropped.
    parts.resize(3);
    auto* record = new Marshaling_C_API_DeviceOsInfo{};
    record->deviceType = RUVO_DEVICE_TYPE_DESKTOP;
    record->osType = RUVO_DEVICE_OS_LINUX;
    record->subplatform = self.subplatform;
    record->osName = Copy(names.sysname);
    record->osVersion = Copy(release);
    record->osVersionMajor = Copy(parts[0]);
    record->osVersionMinor = Copy(parts[1]);
    record->osVersionPatch = Copy(parts[2]);
    return record;
}

Marshaling_C_API_DeviceSpecificInfo* CreateSpecific(DeviceInfoState state) {
    auto& self = StandinCore::SelfOf<DeviceInfoImpl>(state);
    ++self.creates;
    if (createNull) {
        return nullptr;
    }
    utsname names{};
    uname(&names);
    std::string language;
    std::string country;
    Locale(language, country);
    Marshaling_C_API_DeviceInfoDisplayInfo display{};
    {
        // The size and the dpi are copied together, so the record cannot mix values from two
        // display reports.
        const std::lock_guard lock(self.mutex);
        display = self.display;
    }
    std::string cpu;
    {
        std::ifstream file("/proc/cpuinfo");
        for (std::string line; std::getline(file, line);) {
            // The file repeats this line for each processor; the first is enough. If there is
            // none, the cpu text stays empty.
            if (line.rfind("model name", 0) == 0) {
                // Skips the colon and the space after it, so "model name : X" gives "X".
                cpu = line.substr(line.find(':') + 2);
                break;
            }
        }
    }
    auto* record = new Marshaling_C_API_DeviceSpecificInfo{};
    // Texts with nothing to report are allocated copies too, because FreeSpecific passes each of
    // them to free, which a string literal would not survive.
    record->manufacturer = Copy("");
    record->id = Copy(ReadFirstLine("/etc/machine-id"));
    // The machine field of uname is the hardware architecture, such as "x86_64", and its version
    // field describes the kernel build.
    record->modelName = Copy(names.machine);
    record->modelVersion = Copy(names.version);
    record->localeInfo.countryIso3166 = Copy(country);
    record->localeInfo.languageIso639 = Copy(language);
    // Joined only when there is a country: "en" and "GB" give "en_GB", while "eo" alone stays "eo"
    // without a trailing underscore.
    record->localeInfo.veskLocale = Copy(country.empty() ? language : language + "_" + country);
    record->localeInfo.scriptIso15924 = Copy("");
    record->screenWidth = display.screenWidth;
    record->screenHeight = display.screenHeight;
    record->timeZone = Copy(TimeZoneName());
    record->timeZoneName = Copy(TimeZoneName());
    record->timeZoneOffset = Copy(TimeZoneOffset());
    record->screenDpiX = display.screenDpiX;
    record->screenDpiY = display.screenDpiY;
    record->ramMemory = ProcKilobytes("/proc/meminfo", "MemTotal");
    record->cpuInfo = Copy(cpu);
    return record;
}

// Always reports ethernet and no cellular network; nothing is asked of the system. The record has
// no allocated texts, so FreeNetwork only deletes it.
Marshaling_C_API_DeviceNetworkInfo* CreateNetwork(DeviceInfoState state) {
    auto& self = StandinCore::SelfOf<DeviceInfoImpl>(state);
    ++self.creates;
    if (createNull) {
        return nullptr;
    }
    return new Marshaling_C_API_DeviceNetworkInfo{RUVO_NETWORK_TYPE_ETHERNET, RUVO_CELLULAR_NETWORK_TYPE_NONE};
}

Marshaling_C_API_DeviceSimInfo* CreateSim(DeviceInfoState state) {
    auto& self = StandinCore::SelfOf<DeviceInfoImpl>(state);
    ++self.creates;
    if (createNull) {
        return nullptr;
    }
    // A desktop has no SIM: every text is empty.
    auto* record = new Marshaling_C_API_DeviceSimInfo{};
    // Walks the addresses of the fields so that each gets its own copy. One shared copy would be
    // freed six times by FreeSim.
    for (const char** text : {&record->operatorId, &record->operatorName, &record->operatorCountry, &record->networkId,
                              &record->networkName, &record->networkCountry}) {
        *text = Copy("");
    }
    record->networkType = RUVO_CELLULAR_NETWORK_TYPE_NONE;
    record->networkHasRoaming = 0;
    return record;
}

// The call is counted before the null test. The texts have to go before the record, as the record
// holds the only pointers to them, and they must be the same fields that CreateOs fills.
void FreeOs(DeviceInfoState state, Marshaling_C_API_DeviceOsInfo* record) {
    ++StandinCore::SelfOf<DeviceInfoImpl>(state).frees;
    if (record == nullptr) {
        return;
    }
    for (const char* text : {record->osName, record->osVersion, record->osVersionMajor, record->osVersionMinor,
                             record->osVersionPatch}) {
        Release(text);
    }
    delete record;
}

void FreeSpecific(DeviceInfoState state, Marshaling_C_API_DeviceSpecificInfo* record) {
    ++StandinCore::SelfOf<DeviceInfoImpl>(state).frees;
    if (record == nullptr) {
        return;
    }
    // Must list every text that CreateSpecific allocates, those inside localeInfo included. A text
    // added there and not here would leak.
    for (const char* text : {record->manufacturer, record->id, record->modelName, record->modelVersion,
                             record->localeInfo.countryIso3166, record->localeInfo.languageIso639,
                             record->localeInfo.veskLocale, record->localeInfo.scriptIso15924, record->timeZone,
                             record->timeZoneName, record->timeZoneOffset, record->cpuInfo}) {
        Release(text);
    }
    delete record;
}

void FreeNetwork(DeviceInfoState state, Marshaling_C_API_DeviceNetworkInfo* record) {
    ++StandinCore::SelfOf<DeviceInfoImpl>(state).frees;
    // Deleting null does nothing, so no test is needed here.
    delete record;
}

void FreeSim(DeviceInfoState state, Marshaling_C_API_DeviceSimInfo* record) {
    ++StandinCore::SelfOf<DeviceInfoImpl>(state).frees;
    if (record == nullptr) {
        return;
    }
    for (const char* text : {record->operatorId, record->operatorName, record->operatorCountry, record->networkId,
                             record->networkName, record->networkCountry}) {
        Release(text);
    }
    delete record;
}

// The process's resident memory in bytes.
uint64_t ConsumedMemory(DeviceInfoState) { return ProcKilobytes("/proc/self/status", "VmRSS"); }

// The machine's load over the last minute per processor, 0 to 1.
float CpuUsage(DeviceInfoState) {
    // Stays 0 if the file cannot be opened, which then gives a usage of 0.
    double load = 0;
    std::ifstream file("/proc/loadavg");
    file >> load;
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // The first number in the file is the one-minute average, so a load of 2.0 on 8 processors
    // gives 0.25. sysconf answers -1 on failure, and the test keeps that from being used as a
    // divisor.
    return processors > 0 ? static_cast<float>(load / static_cast<double>(processors)) : 0.0f;
}

// Answers 0 and leaves bytesOut untouched for a null argument or a path that statvfs cannot look
// up.
uint8_t BytesAvailable(DeviceInfoState, const char* path, uint64_t* bytesOut) {
    struct statvfs stats {};
    if (path == nullptr || bytesOut == nullptr || statvfs(path, &stats) != 0) {
        return 0;
    }
    *bytesOut = static_cast<uint64_t>(stats.f_bavail) * static_cast<uint64_t>(stats.f_frsize);
    return 1;
}

// Whether any network interface other than loopback is up.
uint8_t HasInternetAccess(DeviceInfoState) {
    std::ifstream file("/proc/net/route");
    std::string line;
    std::getline(file, line);  // the column names
    // A line after the heading is an entry of the IPv4 routing table, so the answer is 1 as soon
    // as there is one route. No connection is attempted, and a file that cannot be read gives 0.
    return std::getline(file, line) ? 1 : 0;
}

// This and the next two are fixed answers: no headset can be detected, none is present and the
// volume is full.
uint8_t CanDetectHeadset(DeviceInfoState) { return 0; }
uint8_t DetectHeadset(DeviceInfoState) { return 0; }
float OutputVolume(DeviceInfoState) { return 1.0f; }

// Only later display changes are reported; the current display is not sent on subscribing. A null
// callback is refused before an id is used up, and valid ids start at 1.
int64_t Subscribe(DeviceInfoState state, Marshaling_C_API_DeviceInfoOnDisplayChange callback, void* userData) {
    auto& self = StandinCore::SelfOf<DeviceInfoImpl>(state);
    if (callback == nullptr) {
        return RUVO_REQUEST_ID_INVALID;
    }
    std::int64_t id = 0;
    {
        const std::lock_guard lock(self.mutex);
        id = self.nextSubscriber++;
    }
    // Done after the mutex is released, which was needed only for the counter.
    self.subscribers.Add(id, Subscriber{callback, userData});
    return id;
}

void Unsubscribe(DeviceInfoState state, int64_t id) {
    StandinCore::SelfOf<DeviceInfoImpl>(state).subscribers.Remove(id);
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(device_info)

RUVO_STANDIN_EXPORT DeviceInfoModule* ruvo_device_info_instantiate_android(
    void* const loggerModule, void* const fileSystemModule, void* const activityProvider,
    void* const taskQueue, void* const timer, const int32_t subplatform) {
    auto& control = StandinCore::LibraryControl();
    // Tested before the allocation, so a requested failure leaves nothing to clean up.
    if (control.TakeFailure()) {
        control.Report("ruvo_device_info_instantiate_android failed");
        return nullptr;
    }
    auto* impl = new DeviceInfoImpl();
    impl->dependencies =
        StandinCore::Dependencies{loggerModule, fileSystemModule, activityProvider, taskQueue, timer};
    impl->logger = loggerModule;
    impl->subplatform = subplatform;
    // The functions are matched to the table by position, so their order must follow the members
    // of DeviceInfoApi. OutputVolume therefore comes last, although it is defined before
    // Subscribe.
    DeviceInfoModule* block = StandinCore::MakeBlock<DeviceInfoModule>(
        impl, DeviceInfoApi{&CreateOs, &CreateSpecific, &CreateNetwork, &CreateSim, &FreeOs, &FreeSpecific, &FreeNetwork,
                            &FreeSim, &ConsumedMemory, &CpuUsage, &BytesAvailable, &HasInternetAccess, &CanDetectHeadset,
                            &DetectHeadset, &Subscribe, &Unsubscribe, &OutputVolume});
    // No block took over impl, so it is deleted here. Otherwise it lives until
    // ruvo_device_info_free.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_device_info_instantiate_android");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_device_info_free(DeviceInfoModule* const instance) {
    // A null instance is neither counted nor reported.
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<DeviceInfoImpl>(instance);
    control.CountFree();
    control.Report("ruvo_device_info_free");
}

// The instance must not be null. Subscribers are told on the calling thread, and also when the new
// display equals the old one.
RUVO_STANDIN_EXPORT void ruvo_device_info_standin_set_display(const DeviceInfoModule* const instance,
                                                              const Marshaling_C_API_DeviceInfoDisplayInfo display) {
    auto& self = StandinCore::SelfOf<DeviceInfoImpl>(instance->state);
    {
        const std::lock_guard lock(self.mutex);
        // Stored before the subscribers are told and with the lock released in between, so a
        // subscriber that calls CreateSpecific from its callback gets the new size and does not
        // block on the mutex.
        self.display = display;
    }
    self.subscribers.Notify([&](const Subscriber& subscriber) { subscriber.callback(display, subscriber.userData); });
}

// One total for all four kinds of record. Compared with the count of frees, it shows whether each
// create call was matched by a free call.
RUVO_STANDIN_EXPORT int32_t ruvo_device_info_standin_creates(const DeviceInfoModule* const instance) {
    return StandinCore::SelfOf<DeviceInfoImpl>(instance->state).creates.load();
}

RUVO_STANDIN_EXPORT int32_t ruvo_device_info_standin_frees(const DeviceInfoModule* const instance) {
    return StandinCore::SelfOf<DeviceInfoImpl>(instance->state).frees.load();
}

// Stays in force for all instances until it is called with 0.
RUVO_STANDIN_EXPORT void ruvo_device_info_standin_set_create_null(const int32_t on) { createNull = on != 0; }

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(device_info, DeviceInfoModule, DeviceInfoImpl)
