#pragma once
// The cloud-storage module, in the SDK's older binding style: both dependencies are
// required (a null one throws NullReferenceException before the library is called), each
// table entry is bound on its first use, and no dispatcher is taken.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/Cloudstorage/Data/CloudstorageCollection.hpp"
#include "Vesk/RUVO/Cloudstorage/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::Cloudstorage::API {

class ICloudstorage : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual void Enable(bool enableFlag) = 0;
    virtual bool IsEnabled() = 0;
    virtual void Save(const std::string& key, const std::string& value, const std::string& index) = 0;
    virtual void SaveBinary(const std::string& key, const std::string& valueBinary, std::uint64_t valueSize,
                            const std::string& index) = 0;
    // The caller's block of capacity bytes receives the value; bufferSize its size.
    virtual std::int32_t Load(const std::string& key, void* valueBuffer, std::uint64_t capacity,
                              std::uint64_t& bufferSize) = 0;
    virtual Data::CloudstorageCollection LoadIndex(const std::string& index) = 0;
    virtual Data::CloudstorageCollection LoadAllData() = 0;
    virtual void ClearKey(const std::string& key) = 0;
    virtual void ClearIndexData(const std::string& index) = 0;
    virtual void ClearData() = 0;
    virtual void Wipe() = 0;
    // Hands the collection back: laid out as one block, passed, then the block is freed.
    virtual void FreeCollection(Data::CloudstorageCollection& collection) = 0;
};

class Cloudstorage : public ModuleApiBase::RuvoModule, public ICloudstorage {
public:
    // No instance throws "Unable to instantiate Cloudstorage Module.".
    Cloudstorage(const ModuleApiBase::IRuvoModule* logger, const ModuleApiBase::IRuvoModule* activityProvider);
    ~Cloudstorage() override = default;

    void Enable(bool enableFlag) override;
    bool IsEnabled() override;
    void Save(const std::string& key, const std::string& value, const std::string& index) override;
    void SaveBinary(const std::string& key, const std::string& valueBinary, std::uint64_t valueSize,
                    const std::string& index) override;
    std::int32_t Load(const std::string& key, void* valueBuffer, std::uint64_t capacity, std::uint64_t& bufferSize) override;
    Data::CloudstorageCollection LoadIndex(const std::string& index) override;
    Data::CloudstorageCollection LoadAllData() override;
    void ClearKey(const std::string& key) override;
    void ClearIndexData(const std::string& index) override;
    void ClearData() override;
    void Wipe() override;
    void FreeCollection(Data::CloudstorageCollection& collection) override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    // The entry of the copied block, bound (kept) on first use.
    template <typename Entry>
    Entry Bind(std::atomic<Entry>& slot, Entry fromBlock) {
        Entry bound = slot.load();
        if (bound == nullptr) {
            bound = fromBlock;
            slot.store(bound);
        }
        return bound;
    }

    Native::NativeRuvo native_;
    CloudstorageModule nativeInstance_{};
    std::atomic<decltype(CloudstorageApi::enable)> enable_{nullptr};
    std::atomic<decltype(CloudstorageApi::is_enabled)> isEnabled_{nullptr};
    std::atomic<decltype(CloudstorageApi::save)> save_{nullptr};
    std::atomic<decltype(CloudstorageApi::save_binary)> saveBinary_{nullptr};
    std::atomic<decltype(CloudstorageApi::load)> load_{nullptr};
    std::atomic<decltype(CloudstorageApi::load_index)> loadIndex_{nullptr};
    std::atomic<decltype(CloudstorageApi::load_all_data)> loadAllData_{nullptr};
    std::atomic<decltype(CloudstorageApi::clear_key)> clearKey_{nullptr};
    std::atomic<decltype(CloudstorageApi::clear_index_data)> clearIndexData_{nullptr};
    std::atomic<decltype(CloudstorageApi::clear_data)> clearData_{nullptr};
    std::atomic<decltype(CloudstorageApi::wipe)> wipe_{nullptr};
    std::atomic<decltype(CloudstorageApi::free_collection)> freeCollection_{nullptr};
};

}  // namespace Vesk::RUVO::Cloudstorage::API
