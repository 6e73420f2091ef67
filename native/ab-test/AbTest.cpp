// libruvo-ab-test stand-in. The experiments come from "sdk/AbTestExperiments.json" under the
// game's assets: {"experiments":[{"name":"…","cases":N,"version":V}]}. An experiment is
// INITIAL (case 0) until a fetch succeeds and FETCHED afterwards, its case the name's hash
// modulo its number of cases. A fetch answers on the library's worker: failure with a
// JSON-RPC error when there is no server URL, else success followed by a data-sync notice
// naming the fetched experiments. Unknown names answer INVALID. The file is read through the
// stand-ins' bounded reader: a FIFO, a device or an oversized file is refused with a warning.
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "AccountStandin/Store.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_ab_test.h"

namespace {

using AccountStandin::Json;

// Holds a table of experiments per module instance and serves it through a C table of function
// pointers. FetchAssignments records the callbacks under an id and posts a job; RunFetch takes
// that entry out on the worker, marks the experiments fetched and calls back. The mutex guards the
// maps, the registered names and the hold flag, and is released before a callback runs, so a
// callback may call the module again. The exported functions at the end create and free an
// instance and let a test replace the experiments, hold or drain fetches and fire notices itself.
enum : int32_t { StateInvalid = 0, StateInitial = 1, StateFetched = 2 };
constexpr int32_t NoServerErrorCode = -32001;
constexpr std::size_t MaxAssetBytes = 1u << 20;

struct Experiment {
    // Must not be 0, because Data takes the name's hash modulo this number.
    uint32_t cases = 1;
    int32_t version = 0;
    bool fetched = false;
    bool exposed = false;
};

struct Fetch {
    Marshaling_C_API_AbTestFetchSuccessCallback success;
    Marshaling_C_API_AbTestFetchFailureCallback failure;
    void* userData;
    // Cancelling only sets this mark; the entry stays in the map until RunFetch removes it without
    // calling back.
    bool cancelled = false;
};

struct DataSync {
    Marshaling_C_API_AbTestDataSyncCallback callback;
    void* userData;
};

struct AbTestImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    // Set while the instance is being made and left alone afterwards, which is why RunFetch can
    // read it without the mutex.
    std::string serverUrl;
    std::mutex mutex;
    std::map<std::string, Experiment> experiments;
    std::set<std::string> registered;
    // Backs the pointer that ruvo_ab_test_standin_registered returns, so the text outlives the
    // call.
    std::string registeredText;
    std::map<int64_t, Fetch> fetches;
    std::map<int64_t, DataSync> syncs;
    // Numbers fetches and subscriptions alike, so no id is in both maps. It starts at 1, so 0 is
    // not given out.
    int64_t nextId = 1;
    bool hold = false;
    StandinCore::Worker worker;  // last: joined before the state goes
};

AbTestImpl& Self(const AbTestState& state) { return StandinCore::SelfOf<AbTestImpl>(state); }

// 32-bit FNV-1a, with the multiplication wrapping as unsigned. The cast to uint8_t gives bytes
// above 127 the same hash whether char is signed or not. The name "a" gives 3826002220.
uint32_t NameHash(const std::string& name) {
    uint32_t h = 2166136261u;
    for (const char c : name) {
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return h;
}

// An experiment list; one that cannot be parsed leaves no experiments, with a warning
// naming where it came from.
void LoadExperiments(AbTestImpl& self, const std::string& text, const std::string& source) {
    // Cleared before parsing, so a refused text leaves an empty table and not the previous one.
    // Once the instance is handed out, the caller must hold the mutex.
    self.experiments.clear();
    Json parsed;
    try {
        parsed = Json::Parse(text);
    } catch (const std::exception& fault) {
        StandinCore::Warn(source + ": " + fault.what() + "; no experiments");
        return;
    }
    const Json* const list = parsed.Find("experiments");
    if (list == nullptr || !list->IsArray()) {
        StandinCore::Warn(source + ": no \"experiments\" list; no experiments");
        return;
    }
    for (const Json& item : list->Items()) {
        const std::string name = item.Text("name");
        if (name.empty()) {
            continue;
        }
        Experiment experiment;
        const std::int64_t cases = item.Int("cases", 1);
        // Checked at 64 bits before narrowing: 4294967296 cut to 32 bits would be 0 and make Data
        // divide by zero. Counts outside 1 to 1000000 become 1, which puts everyone in case 0.
        experiment.cases = cases > 0 && cases <= 1000000 ? static_cast<uint32_t>(cases) : 1u;
        experiment.version = static_cast<int32_t>(item.Int("version", 0));
        // A name listed twice keeps its last entry.
        self.experiments[name] = experiment;
    }
}

// The bundled list, through the bounded reader: a file that is not a regular one, or is
// larger than the cap, is refused with a warning.
void LoadBundledExperiments(AbTestImpl& self, const std::filesystem::path& path) {
    const StandinCore::ReadResult read = StandinCore::ReadBounded(path, MaxAssetBytes);
    // A missing file gives no warning and simply leaves the table empty.
    if (read.status == StandinCore::ReadStatus::Read) {
        LoadExperiments(self, read.text, path.string());
    } else if (read.status != StandinCore::ReadStatus::Missing) {
        StandinCore::Warn(path.string() + ": not read (" + read.reason + "); no experiments");
    }
}

void RegisterExperiment(AbTestState state, const char* const name) {
    AbTestImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    if (name != nullptr) {
        self.registered.insert(name);
    }
}

// Answers one fetch. Whatever the callbacks need is copied under the mutex and used after its
// release, since a callback that entered the module again would otherwise deadlock on it.
void RunFetch(AbTestImpl& self, const int64_t id) {
    Fetch fetch{};
    std::vector<DataSync> syncs;
    std::vector<std::string> names;
    {
        const std::lock_guard lock(self.mutex);
        const auto found = self.fetches.find(id);
        // The entry is already gone if a test fired its failure or an earlier job for the same id
        // took it. Erasing it under the mutex is what keeps a fetch to one answer.
        if (found == self.fetches.end()) {
            return;
        }
        fetch = found->second;
        self.fetches.erase(found);
        if (fetch.cancelled) {
            return;
        }
        if (!self.serverUrl.empty()) {
            for (auto& [name, experiment] : self.experiments) {
                // Marked before the success callback runs, so a callback that reads an experiment
                // already sees it as fetched.
                experiment.fetched = true;
                names.push_back(name);
            }
            for (const auto& [syncId, sync] : self.syncs) {
                syncs.push_back(sync);
            }
        }
    }
    if (self.serverUrl.empty()) {
        const Marshaling_C_API_JsonRpcError error{NoServerErrorCode, "No server URL is set.", nullptr};
        fetch.failure(&error, fetch.userData);
        return;
    }
    fetch.success(fetch.userData);
    // These pointers borrow from the local names, so a subscriber must copy any text it wants to
    // keep after its callback returns.
    std::vector<const char*> pointers;
    for (const std::string& name : names) {
        pointers.push_back(name.c_str());
    }
    for (const DataSync& sync : syncs) {
        sync.callback(pointers.data(), pointers.size(), sync.userData);
    }
}

int64_t FetchAssignments(AbTestState state, Marshaling_C_API_AbTestFetchSuccessCallback success,
                         Marshaling_C_API_AbTestFetchFailureCallback failure, void* const userData) {
    AbTestImpl& self = Self(state);
    int64_t id = 0;
    bool hold = false;
    {
        const std::lock_guard lock(self.mutex);
        id = self.nextId++;
        // Recorded before the job is posted; otherwise the worker could look for the id too early
        // and drop the fetch.
        self.fetches.emplace(id, Fetch{success, failure, userData});
        hold = self.hold;
    }
    if (!hold) {
        // The job keeps a reference to the instance, so ruvo_ab_test_free has to drain the worker
        // before the state is deleted.
        self.worker.Post([&self, id] { RunFetch(self, id); });
    }
    return id;
}

uint8_t CancelFetchCallbacks(AbTestState state, const int64_t id) {
    AbTestImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    const auto found = self.fetches.find(id);
    // Gives 1 only for the first cancel of a waiting fetch. A 0 can also mean that RunFetch has
    // taken the entry and its callback is running or done.
    if (found == self.fetches.end() || found->second.cancelled) {
        return 0;
    }
    found->second.cancelled = true;
    return 1;
}

int64_t SubscribeDataSync(AbTestState state, Marshaling_C_API_AbTestDataSyncCallback callback, void* const userData) {
    AbTestImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    const int64_t id = self.nextId++;
    self.syncs.emplace(id, DataSync{callback, userData});
    return id;
}

uint8_t UnsubscribeDataSync(AbTestState state, const int64_t id) {
    AbTestImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    return self.syncs.erase(id) != 0 ? 1 : 0;
}

Marshaling_C_API_AbTestExperimentData Data(AbTestState state, const char* const name, const bool setExposed) {
    AbTestImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    // Zeroed, and StateInvalid is 0, so a null or unknown name returns this as it stands.
    Marshaling_C_API_AbTestExperimentData data{};
    if (name == nullptr) {
        return data;
    }
    const auto found = self.experiments.find(name);
    if (found == self.experiments.end()) {
        return data;
    }
    Experiment& experiment = found->second;
    // Exposure does not count before a fetch has succeeded. Once set it lasts until the
    // experiments are loaded again, and the same call already reports it.
    if (setExposed && experiment.fetched) {
        experiment.exposed = true;
    }
    // With 3 cases, the name "a" lands in 3826002220 % 3 = 1. The result depends on nothing but
    // the name and the count, so it is the same in every run.
    data.caseNum = experiment.fetched ? NameHash(found->first) % experiment.cases : 0u;
    data.version = experiment.version;
    data.state = experiment.fetched ? StateFetched : StateInitial;
    data.isExposedToUser = experiment.exposed ? 1 : 0;
    return data;
}

Marshaling_C_API_AbTestExperimentData GetExperimentData(AbTestState state, const char* const name) {
    return Data(state, name, false);
}

Marshaling_C_API_AbTestExperimentData GetExperimentDataAndSetExposed(AbTestState state, const char* const name) {
    return Data(state, name, true);
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(ab_test)

RUVO_STANDIN_EXPORT AbTestModule* ruvo_ab_test_instantiate(void* const logger, void* const cuidProvider,
                                                           void* const time, void* const rootDirProvider,
                                                           void* const fileSystem, void* const tracking,
                                                           void* const jsonRpc,
                                                           const char* const torvelServerUrl) {
    auto& control = StandinCore::LibraryControl();
    // Asked before anything is allocated, so a forced failure has nothing to release.
    if (control.TakeFailure()) {
        control.Report("ruvo_ab_test_instantiate failed");
        return nullptr;
    }
    auto* impl = new AbTestImpl();
    impl->dependencies =
        StandinCore::Dependencies{logger, cuidProvider, time, rootDirProvider, fileSystem, tracking, jsonRpc};
    // A null URL is stored as empty, which RunFetch answers with the failure callback.
    impl->serverUrl = torvelServerUrl != nullptr ? torvelServerUrl : "";
    const std::string assets = AccountStandin::FolderOf(rootDirProvider, AccountStandin::Folder::GameAssets);
    if (!assets.empty()) {
        LoadBundledExperiments(*impl, std::filesystem::path(assets) / "sdk" / "AbTestExperiments.json");
    }
    // The functions are matched to AbTestApi by position. Several share a signature, such as the
    // two experiment getters, so a swapped pair would still compile.
    AbTestModule* block = StandinCore::MakeBlock<AbTestModule>(
        impl, AbTestApi{&RegisterExperiment, &FetchAssignments, &CancelFetchCallbacks, &SubscribeDataSync,
                        &UnsubscribeDataSync, &GetExperimentData, &GetExperimentDataAndSetExposed});
    if (block == nullptr) {
        // No block took over the state, so it is still owned here.
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_ab_test_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_ab_test_free(AbTestModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    // Posted jobs refer to the state and must finish first. Fetches still held were never posted,
    // so they go without an answer.
    Self(instance->state).worker.Drain();
    StandinCore::FreeBlock<AbTestImpl>(instance);
    control.CountFree();
    control.Report("ruvo_ab_test_free");
}

RUVO_STANDIN_EXPORT void ruvo_ab_test_standin_set_experiments(AbTestModule* const instance, const char* const json) {
    AbTestImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    // Replaces the whole table, so fetched and exposed marks are lost and experiments return to
    // their initial state.
    LoadExperiments(self, json != nullptr ? json : "", "the experiments set by the test");
}

RUVO_STANDIN_EXPORT void ruvo_ab_test_standin_drain(AbTestModule* const instance) {
    AbTestImpl& self = Self(instance->state);
    std::vector<int64_t> held;
    {
        const std::lock_guard lock(self.mutex);
        if (self.hold) {
            // Only ids are collected here, because RunFetch takes the mutex itself and erases from
            // this map. They come out in ascending order, so the oldest fetch is answered first.
            for (const auto& [id, fetch] : self.fetches) {
                held.push_back(id);
            }
        }
    }
    for (const int64_t id : held) {
        self.worker.Post([&self, id] { RunFetch(self, id); });
    }
    self.worker.Drain();
}

RUVO_STANDIN_EXPORT void ruvo_ab_test_standin_hold_fetches(AbTestModule* const instance, const int32_t on) {
    AbTestImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    // Switching this off does not post the fetches held so far, so drain them while it is still
    // on.
    self.hold = on != 0;
}

RUVO_STANDIN_EXPORT void ruvo_ab_test_standin_fire_data_sync(AbTestModule* const instance, const char* const* const names,
                                                             const uint64_t count) {
    AbTestImpl& self = Self(instance->state);
    std::vector<DataSync> syncs;
    {
        const std::lock_guard lock(self.mutex);
        for (const auto& [id, sync] : self.syncs) {
            syncs.push_back(sync);
        }
    }
    for (const DataSync& sync : syncs) {
        // The names go out as given, without a check against the table and without marking
        // anything fetched.
        sync.callback(names, count, sync.userData);
    }
}

RUVO_STANDIN_EXPORT void ruvo_ab_test_standin_fire_failure(AbTestModule* const instance, const int64_t id,
                                                           const Marshaling_C_API_JsonRpcError* const error) {
    AbTestImpl& self = Self(instance->state);
    Fetch fetch{};
    {
        const std::lock_guard lock(self.mutex);
        const auto found = self.fetches.find(id);
        if (found == self.fetches.end()) {
            return;
        }
        fetch = found->second;
        // Taken out before the callback, so a job still queued for this id finds nothing. The
        // callback runs on the calling thread, not on the worker.
        self.fetches.erase(found);
    }
    fetch.failure(error, fetch.userData);
}

RUVO_STANDIN_EXPORT const char* ruvo_ab_test_standin_registered(AbTestModule* const instance) {
    AbTestImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    // Rebuilt on every call, so an earlier returned pointer must not be used after the next one.
    // The set sorts names and drops repeats: registering b, a, b gives "a,b".
    self.registeredText.clear();
    for (const std::string& name : self.registered) {
        self.registeredText += (self.registeredText.empty() ? "" : ",") + name;
    }
    return self.registeredText.c_str();
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(ab_test, AbTestModule, AbTestImpl)
