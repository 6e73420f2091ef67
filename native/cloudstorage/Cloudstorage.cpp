// libruvo-cloudstorage stand-in: values under a key and an index name, kept in memory for
// the instance's life (this build has no cloud to synchronise with). A loaded collection
// is one block of entries whose keys and values point into blocks of their own; the
// library remembers each until it comes back through free_collection (as the caller's
// copy of the header and entries) or the instance is freed.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_cloudstorage.h"

namespace {

// The index is a label on the entry, not part of its key, so one key belongs to one index at a
// time.
struct Entry {
    std::string value;
    std::string index;
};

// Library's own record of a collection handed out, holding the same entries pointer the caller
// received. It has no destructor: Release must be called on it before it is dropped.
struct Loaded {
    CloudstorageKeyvalue* entries = nullptr;
    uint32_t count = 0;
};

struct CloudstorageImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    std::mutex mutex;
    bool enabled = true;
    std::map<std::string, Entry> values;
    std::vector<Loaded> loaded;
    // Address kept as a number because the caller's block may be gone by the time it is read back.
    uintptr_t lastFreed = 0;
    std::vector<uint8_t> lastFreedBytes;
};

CloudstorageImpl& Self(const CloudstorageState state) { return *static_cast<CloudstorageImpl*>(state.impl); }

// Copies the text with a zero byte after it that the sizes given to callers leave out: "abc" takes
// 4 bytes and is reported as 3. Even an empty text gets a block of its own; null means malloc
// failed.
uint8_t* CopyBytes(const std::string& text) {
    auto* const block = static_cast<uint8_t*>(std::malloc(text.size() + 1));
    if (block != nullptr) {
        std::memcpy(block, text.data(), text.size());
        block[text.size()] = 0;
    }
    return block;
}

// Keys and values go first because their pointers are read from the entries block, which is freed
// last. Copies that failed are null, which free accepts.
void Release(const Loaded& loaded) {
    for (uint32_t i = 0; i < loaded.count; ++i) {
        std::free(const_cast<uint8_t*>(loaded.entries[i].key));
        std::free(const_cast<uint8_t*>(loaded.entries[i].value));
    }
    std::free(loaded.entries);
}

// The flag is only kept for IsEnabled and Wipe; saving and loading do not consult it.
void Enable(CloudstorageState state, uint8_t flag) {
    const std::lock_guard lock(Self(state).mutex);
    Self(state).enabled = flag != 0;
}

uint8_t IsEnabled(CloudstorageState state) {
    const std::lock_guard lock(Self(state).mutex);
    return Self(state).enabled ? 1 : 0;
}

void Store(CloudstorageState state, const char* key, std::string value, const char* index) {
    if (key == nullptr) {
        return;
    }
    auto& self = Self(state);
    const std::lock_guard lock(self.mutex);
    // Replaces value and index together: a key saved under "a" and then under "b" is no longer
    // found by LoadIndex for "a". A null index gets the same name that LoadIndex and ClearIndex
    // use for null.
    self.values[key] = Entry{std::move(value), index != nullptr ? index : ""};
}

// The value ends at its first zero byte, and a null value is stored as an empty one rather than
// removing the key.
void Save(CloudstorageState state, const char* key, const char* value, const char* index) {
    Store(state, key, value != nullptr ? value : "", index);
}

// The length comes from size, so zero bytes inside the value survive.
void SaveBinary(CloudstorageState state, const char* key, const char* value, uint64_t size, const char* index) {
    Store(state, key, value != nullptr ? std::string(value, static_cast<std::size_t>(size)) : std::string(), index);
}

// Can be called twice, first to learn the size and then to copy. For a 5-byte value, capacity 4
// gives RUVO_RESULT_INVALID_PARAM with size 5, and capacity 5 copies it without a terminator. A
// missing key gives RUVO_RESULT_ERROR with size 0, which tells it apart from an empty value asked
// for with a null buffer.
int32_t Load(CloudstorageState state, const char* key, void* buffer, uint64_t capacity, uint64_t* bufferSize) {
    if (key == nullptr || bufferSize == nullptr) {
        return RUVO_RESULT_INVALID_PARAM;
    }
    auto& self = Self(state);
    const std::lock_guard lock(self.mutex);
    const auto found = self.values.find(key);
    if (found == self.values.end()) {
        *bufferSize = 0;
        return RUVO_RESULT_ERROR;
    }
    *bufferSize = found->second.value.size();
    if (buffer == nullptr || capacity < found->second.value.size()) {
        return RUVO_RESULT_INVALID_PARAM;  // the size says how much room the value needs
    }
    std::memcpy(buffer, found->second.value.data(), found->second.value.size());
    return RUVO_RESULT_OK;
}

// Builds a collection of copies in key order; a null index selects every entry. The lock is held
// to the end because chosen points straight into the map, where a concurrent save or clear could
// change or remove the strings.
CloudstorageCollectionNative Collect(CloudstorageImpl& self, const std::string* index) {
    const std::lock_guard lock(self.mutex);
    std::vector<std::pair<const std::string*, const std::string*>> chosen;
    for (const auto& [key, entry] : self.values) {
        if (index == nullptr || entry.index == *index) {
            chosen.emplace_back(&key, &entry.value);
        }
    }
    // Nothing is recorded for an empty result, so it needs no free and does not count as
    // outstanding.
    if (chosen.empty()) {
        return CloudstorageCollectionNative{nullptr, 0};
    }
    Loaded loaded;
    loaded.entries = static_cast<CloudstorageKeyvalue*>(std::calloc(chosen.size(), sizeof(CloudstorageKeyvalue)));
    if (loaded.entries == nullptr) {
        return CloudstorageCollectionNative{nullptr, 0};
    }
    loaded.count = static_cast<uint32_t>(chosen.size());
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        loaded.entries[i] = CloudstorageKeyvalue{CopyBytes(*chosen[i].first), chosen[i].first->size(),
                                                 CopyBytes(*chosen[i].second), chosen[i].second->size()};
    }
    // From here the entries are reachable for FreeCollection, or for the instance's free if the
    // caller never returns them.
    self.loaded.push_back(loaded);
    return CloudstorageCollectionNative{loaded.entries, loaded.count};
}

CloudstorageCollectionNative LoadIndex(CloudstorageState state, const char* index) {
    const std::string name = index != nullptr ? index : "";
    return Collect(Self(state), &name);
}

CloudstorageCollectionNative LoadAll(CloudstorageState state) { return Collect(Self(state), nullptr); }

void ClearKey(CloudstorageState state, const char* key) {
    if (key == nullptr) {
        return;
    }
    const std::lock_guard lock(Self(state).mutex);
    Self(state).values.erase(key);
}

void ClearIndex(CloudstorageState state, const char* index) {
    const std::string name = index != nullptr ? index : "";
    auto& self = Self(state);
    const std::lock_guard lock(self.mutex);
    for (auto it = self.values.begin(); it != self.values.end();) {
        // Erasing invalidates the iterator, so the loop continues from the one erase returns.
        it = it->second.index == name ? self.values.erase(it) : std::next(it);
    }
}

void ClearData(CloudstorageState state) {
    const std::lock_guard lock(Self(state).mutex);
    Self(state).values.clear();
}

// Also turns the enabled flag back on, unlike ClearData. Collections already loaded are copies and
// stay valid until they are freed.
void Wipe(CloudstorageState state) {
    auto& self = Self(state);
    const std::lock_guard lock(self.mutex);
    self.values.clear();
    self.enabled = true;
}

// Takes the caller's header with the entries laid out directly behind it, records those bytes for
// ruvo_cloudstorage_standin_last_freed, then releases the library's own blocks. The caller's block
// itself is not freed.
void FreeCollection(CloudstorageState state, const CloudstorageCollectionNative* collection) {
    auto& self = Self(state);
    const std::lock_guard lock(self.mutex);
    // Recorded before the null check, so a null free shows up as address 0 with no bytes.
    self.lastFreed = reinterpret_cast<uintptr_t>(collection);
    self.lastFreedBytes.clear();
    if (collection == nullptr) {
        return;
    }
    // Header plus entries in one run: a count of 2 reads the header and two entries behind it. The
    // key and value texts are not included, only their pointers.
    const std::size_t size = sizeof(CloudstorageCollectionNative) + collection->keyvaluesCount * sizeof(CloudstorageKeyvalue);
    const auto* const bytes = reinterpret_cast<const uint8_t*>(collection);
    self.lastFreedBytes.assign(bytes, bytes + size);
    if (collection->keyvaluesCount == 0 || collection->keyvalues == nullptr) {
        return;
    }
    // The copy's entries point at the library's keys: the first key names the collection.
    const uint8_t* const firstKey = collection->keyvalues[0].key;
    for (auto it = self.loaded.begin(); it != self.loaded.end(); ++it) {
        // Compares addresses, not text: two loads of the same key hold separate copies, so each
        // matches its own record.
        if (it->count > 0 && it->entries[0].key == firstKey) {
            Release(*it);
            // Comes after Release, which needs the record's pointers, and is followed by a return
            // because erase invalidates the iterator.
            self.loaded.erase(it);
            return;
        }
    }
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(cloudstorage)

RUVO_STANDIN_EXPORT CloudstorageModule* ruvo_cloudstorage_instantiate_android(void* const logger,
                                                                              void* const activityProvider) {
    auto& control = StandinCore::LibraryControl();
    // Checked before anything is allocated, so a requested failure has nothing to undo.
    if (control.TakeFailure()) {
        control.Report("ruvo_cloudstorage_instantiate_android failed");
        return nullptr;
    }
    auto* block = new CloudstorageModule{};
    block->state.impl = new CloudstorageImpl();
    static_cast<CloudstorageImpl*>(block->state.impl)->dependencies =
        StandinCore::Dependencies{logger, activityProvider};
    // Filled by position, so the order here must match the fields of CloudstorageApi.
    block->api = CloudstorageApi{&Enable,     &IsEnabled, &Save,       &SaveBinary, &Load, &LoadIndex,
                                 &LoadAll,    &ClearKey,  &ClearIndex, &ClearData,  &Wipe, &FreeCollection};
    control.Report("ruvo_cloudstorage_instantiate_android");
    return block;
}

// Takes no lock, as the mutex is destroyed with the instance: no other call may be running or
// follow. Collections the caller still holds become invalid here.
RUVO_STANDIN_EXPORT void ruvo_cloudstorage_free(CloudstorageModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto* const self = static_cast<CloudstorageImpl*>(instance->state.impl);
    for (const Loaded& loaded : self->loaded) {
        Release(loaded);
    }
    delete self;
    delete instance;
    auto& control = StandinCore::LibraryControl();
    control.CountFree();
    control.Report("ruvo_cloudstorage_free");
}

// Copies at most capacity bytes but reports the full size: with 40 bytes recorded and capacity 16,
// 16 are copied and size is 40. The address and size pointers must not be null.
RUVO_STANDIN_EXPORT void ruvo_cloudstorage_standin_last_freed(const CloudstorageModule* const instance,
                                                              uintptr_t* const address, uint8_t* const bytes,
                                                              const uint64_t capacity, uint64_t* const size) {
    auto& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    *address = self.lastFreed;
    *size = self.lastFreedBytes.size();
    std::memcpy(bytes, self.lastFreedBytes.data(), std::min<std::size_t>(capacity, self.lastFreedBytes.size()));
}

// Counts collections loaded and not yet matched by FreeCollection, so a balanced caller sees 0.
RUVO_STANDIN_EXPORT int32_t ruvo_cloudstorage_standin_outstanding(const CloudstorageModule* const instance) {
    auto& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    return static_cast<int32_t>(self.loaded.size());
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(cloudstorage, CloudstorageModule, CloudstorageImpl)
