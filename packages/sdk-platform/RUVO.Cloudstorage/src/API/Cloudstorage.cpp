#include "Vesk/RUVO/Cloudstorage/API/Cloudstorage.hpp"

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::Cloudstorage {

namespace Marshaling = ModuleApiBase::Marshaling;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(CloudstorageDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_cloudstorage_instantiate_android)>(
        "ruvo_cloudstorage_instantiate_android");
    native.Free = native.library->Symbol<decltype(&::ruvo_cloudstorage_free)>("ruvo_cloudstorage_free");
    return native;
}

namespace API {

Cloudstorage::Cloudstorage(const ModuleApiBase::IRuvoModule* const logger,
                           const ModuleApiBase::IRuvoModule* const activityProvider) {
    if (logger == nullptr || activityProvider == nullptr) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    native_ = Native::NativeRuvo::Load();
    CloudstorageModule* const instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger),
                                                             ModuleApiBase::NativeInstanceOf(activityProvider));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<CloudstorageModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("Cloudstorage");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

void Cloudstorage::Enable(const bool enableFlag) {
    ThrowIfDisposed("Cloudstorage");
    Bind(enable_, nativeInstance_.api.enable)(nativeInstance_.state, enableFlag ? 1 : 0);
}

bool Cloudstorage::IsEnabled() {
    ThrowIfDisposed("Cloudstorage");
    return Bind(isEnabled_, nativeInstance_.api.is_enabled)(nativeInstance_.state) != 0;
}

void Cloudstorage::Save(const std::string& key, const std::string& value, const std::string& index) {
    ThrowIfDisposed("Cloudstorage");
    Bind(save_, nativeInstance_.api.save)(nativeInstance_.state, key.c_str(), value.c_str(), index.c_str());
}

void Cloudstorage::SaveBinary(const std::string& key, const std::string& valueBinary, const std::uint64_t valueSize,
                              const std::string& index) {
    ThrowIfDisposed("Cloudstorage");
    // The library reads valueSize bytes: never more than the text holds.
    if (valueSize > valueBinary.size()) {
        throw Runtime::ArgumentOutOfRangeException("The size is larger than the value.", "valueSize");
    }
    Bind(saveBinary_, nativeInstance_.api.save_binary)(nativeInstance_.state, key.c_str(), valueBinary.c_str(), valueSize,
                                                       index.c_str());
}

std::int32_t Cloudstorage::Load(const std::string& key, void* const valueBuffer, const std::uint64_t capacity,
                                std::uint64_t& bufferSize) {
    ThrowIfDisposed("Cloudstorage");
    return Bind(load_, nativeInstance_.api.load)(nativeInstance_.state, key.c_str(), valueBuffer, capacity, &bufferSize);
}

Data::CloudstorageCollection Cloudstorage::LoadIndex(const std::string& index) {
    ThrowIfDisposed("Cloudstorage");
    return Data::CloudstorageCollection::GetInstance(
        Bind(loadIndex_, nativeInstance_.api.load_index)(nativeInstance_.state, index.c_str()));
}

Data::CloudstorageCollection Cloudstorage::LoadAllData() {
    ThrowIfDisposed("Cloudstorage");
    return Data::CloudstorageCollection::GetInstance(Bind(loadAllData_, nativeInstance_.api.load_all_data)(nativeInstance_.state));
}

void Cloudstorage::ClearKey(const std::string& key) {
    ThrowIfDisposed("Cloudstorage");
    Bind(clearKey_, nativeInstance_.api.clear_key)(nativeInstance_.state, key.c_str());
}

void Cloudstorage::ClearIndexData(const std::string& index) {
    ThrowIfDisposed("Cloudstorage");
    Bind(clearIndexData_, nativeInstance_.api.clear_index_data)(nativeInstance_.state, index.c_str());
}

void Cloudstorage::ClearData() {
    ThrowIfDisposed("Cloudstorage");
    Bind(clearData_, nativeInstance_.api.clear_data)(nativeInstance_.state);
}

void Cloudstorage::Wipe() {
    ThrowIfDisposed("Cloudstorage");
    Bind(wipe_, nativeInstance_.api.wipe)(nativeInstance_.state);
}

void Cloudstorage::FreeCollection(Data::CloudstorageCollection& collection) {
    ThrowIfDisposed("Cloudstorage");
    const Marshaling::NativeAddress block = collection.AllocMemory();
    Bind(freeCollection_, nativeInstance_.api.free_collection)(
        nativeInstance_.state, static_cast<const CloudstorageCollectionNative*>(Marshaling::ToPointer(block)));
    collection.Dispose();
}

void Cloudstorage::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<CloudstorageModule*>(NativeInstancePtr())); }

}  // namespace API

}  // namespace Vesk::RUVO::Cloudstorage
