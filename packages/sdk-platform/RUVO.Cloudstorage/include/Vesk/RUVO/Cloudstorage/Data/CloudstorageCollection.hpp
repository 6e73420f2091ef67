#pragma once
// A loaded collection of key/value entries. The entries keep the native library's own
// pointers: nothing is copied; the caller reads the bytes through them and hands the
// collection back with FreeCollection. Laid out as one block: the 16-byte header, then at
// offset 16 the entries in list order (16 + 32 x n bytes).
#include <cstdint>
#include <vector>

#include "Vesk/RUVO/Cloudstorage/Data/DeprecatedNativeStructWrapper.hpp"

struct CloudstorageKeyvalue;
struct CloudstorageCollectionNative;

namespace Vesk::RUVO::Cloudstorage::Data {

// Entries are equal when all four fields are.
bool SameKeyvalue(const CloudstorageKeyvalue& a, const CloudstorageKeyvalue& b) noexcept;

class CloudstorageCollection : public DeprecatedNativeStructWrapper {
public:
    // Appends the entry unless an equal one (all four fields) is already there.
    void AddCloudstorageKeyvalue(const CloudstorageKeyvalue& entry);
    const std::vector<CloudstorageKeyvalue>& GetCloudstorageKeyvalues() const noexcept { return keyvalues_; }
    ModuleApiBase::Marshaling::NativeAddress AllocMemory();

    static CloudstorageCollection GetInstance(const CloudstorageCollectionNative& header);
    static CloudstorageCollection GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
    static CloudstorageCollection GetInstanceFromNative(const CloudstorageCollectionNative& header);

    // Defined where the entry type is complete.
    CloudstorageCollection();
    CloudstorageCollection(CloudstorageCollection&& other) noexcept;
    ~CloudstorageCollection() override;

private:
    void ParseNativeInstance(const CloudstorageCollectionNative& header);

    std::vector<CloudstorageKeyvalue> keyvalues_;
};

}  // namespace Vesk::RUVO::Cloudstorage::Data
