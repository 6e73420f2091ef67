#pragma once
// The cloud-storage module, in the SDK's older binding style: both dependencies are
// required (a null one throws NullReferenceException before the library is called), each
// table entry is bound on its first use, and no dispatcher is taken.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Vesk/RUVO/Cloudstorage/Data/CloudstorageCollection.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

struct CloudstorageModule;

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

struct CloudstorageDescriptor {
    using Block = ::CloudstorageModule;
    static constexpr std::string_view ModuleName = "Cloudstorage";
    static constexpr const char* LibraryName = "libruvo-cloudstorage";
    static constexpr const char* InstantiateSymbol = "ruvo_cloudstorage_instantiate_android";
    static constexpr const char* FreeSymbol = "ruvo_cloudstorage_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger,
                                                                 ModuleApiBase::ModuleType::AndroidActivityProvider};
};

class Cloudstorage : public ModuleApiBase::Bindings::NativeModule<CloudstorageDescriptor>, public ICloudstorage {
public:
    using Descriptor = CloudstorageDescriptor;

    // No instance throws "Unable to instantiate Cloudstorage Module.".
    Cloudstorage(const ModuleApiBase::IRuvoModule* logger, const ModuleApiBase::IRuvoModule* activityProvider);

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

private:
    // The table's entries, in its order, and one slot per entry for its bound function.
    enum class Entry : std::size_t {
        Enable, IsEnabled, Save, SaveBinary, Load, LoadIndex, LoadAllData, ClearKey, ClearIndexData, ClearData, Wipe,
        FreeCollection, Count
    };
    // The table's `Member`, bound into the slot of `Slot` on first use and kept.
    template <Entry Slot, auto Member>
    auto Bind(const Block& native);

    std::array<std::atomic<void (*)()>, static_cast<std::size_t>(Entry::Count)> bound_{};
};

}  // namespace Vesk::RUVO::Cloudstorage::API
