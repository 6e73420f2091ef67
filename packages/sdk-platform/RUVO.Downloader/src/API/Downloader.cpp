#include "Vesk/RUVO/Downloader/API/Downloader.hpp"

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::Downloader {

namespace Marshaling = ModuleApiBase::Marshaling;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(DownloaderDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_downloader_instantiate)>("ruvo_downloader_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_downloader_free)>("ruvo_downloader_free");
    return native;
}

namespace API {

Downloader::Downloader(const Module logger, const Module dirProvider, const Module time, const Module timer,
                       const Module fileSystem, const Module http, const Module taskQueue,
                       const Data::DownloaderConfig* const config) {
    if (config == nullptr) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    native_ = Native::NativeRuvo::Load();
    using ModuleApiBase::NativeInstanceOf;
    DownloaderModule* instance = nullptr;
    {
        Marshaling::MultiLevelStructAllocator allocator;
        const Marshaling_C_API_DownloaderConfig native = config->AllocAndMarshalToCApiStruct(allocator);
        instance = native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(dirProvider), NativeInstanceOf(time),
                                       NativeInstanceOf(timer), NativeInstanceOf(fileSystem), NativeInstanceOf(http),
                                       NativeInstanceOf(taskQueue), native);
        allocator.Dispose();
    }
    if (instance == nullptr) {
        ModuleApiBase::ThrowUnableToInstantiate("Downloader");
    }
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
}

void Downloader::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<DownloaderModule*>(NativeInstancePtr())); }

}  // namespace API

}  // namespace Vesk::RUVO::Downloader
