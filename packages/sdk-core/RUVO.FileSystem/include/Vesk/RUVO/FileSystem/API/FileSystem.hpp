#pragma once
// The FileSystem module: native file access bound to the Android activity. It exists so that other modules
// can be given its native instance; it has no operation of its own. The constructor checks that the library
// handed out a block and keeps only the instance pointer; Dispose frees it.
#include <string_view>

#include "Vesk/RUVO/AndroidActivityProvider/API/AndroidActivityProvider.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"

struct FileSystemModule;

namespace Vesk::RUVO::FileSystem::API {

struct FileSystemDescriptor {
    using Block = ::FileSystemModule;
    static constexpr std::string_view ModuleName = "FileSystem";
    static constexpr const char* LibraryName = "libruvo-file-system";
    static constexpr const char* InstantiateSymbol = "ruvo_file_system_instantiate_android";
    static constexpr const char* FreeSymbol = "ruvo_file_system_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::AndroidActivityProvider};
};

class FileSystem : public ModuleApiBase::Bindings::NativeModule<FileSystemDescriptor> {
public:
    using Descriptor = FileSystemDescriptor;

    // Null modules are passed as 0. No instance throws
    // "Unable to instantiate FileSystem Module.".
    FileSystem(const Logger::API::Logger* logger, const TaskQueue::API::TaskQueue* taskQueue,
               const AndroidActivityProvider::API::AndroidActivityProvider* activityProvider);
};

}  // namespace Vesk::RUVO::FileSystem::API
