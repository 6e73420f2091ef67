#include "Vesk/RUVO/FileSystem/API/FileSystem.hpp"

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::FileSystem {

namespace Marshaling = ModuleApiBase::Marshaling;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(FileSystemDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_file_system_instantiate_android)>("ruvo_file_system_instantiate_android");
    native.Free = native.library->Symbol<decltype(&::ruvo_file_system_free)>("ruvo_file_system_free");
    return native;
}

namespace API {

FileSystem::FileSystem(const Logger::API::Logger* logger, const TaskQueue::API::TaskQueue* taskQueue, const AndroidActivityProvider::API::AndroidActivityProvider* activityProvider) : native_(Native::NativeRuvo::Load()) {
    FileSystemModule* const instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(taskQueue), ModuleApiBase::NativeInstanceOf(activityProvider));
    const auto address = Marshaling::ToAddress(instance);
    // Only the block's presence is checked: no entry is bound.
    if (!Marshaling::IntPtrExtensions::AsStruct<FileSystemModule>(address)) {
        ModuleApiBase::ThrowUnableToInstantiate("FileSystem");
    }
    SetNativeInstancePtr(address, native_.library);
}

void FileSystem::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<FileSystemModule*>(NativeInstancePtr())); }

}  // namespace API

}  // namespace Vesk::RUVO::FileSystem
