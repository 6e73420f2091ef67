/*
 * Creates the native file-system module by passing the native instances of its three dependencies
 * to the library's instantiate function.
 */
#include "Vesk/RUVO/FileSystem/API/FileSystem.hpp"

#include "ruvo_file_system.h"

namespace Vesk::RUVO::FileSystem::API {

using ModuleApiBase::NativeInstanceOf;

// The native library's layout: the state pair, then the function table.
static_assert(sizeof(FileSystemModule) == 200);

FileSystem::FileSystem(const Logger::API::Logger* const logger,
                       const TaskQueue::API::TaskQueue* const taskQueue,
                       const AndroidActivityProvider::API::AndroidActivityProvider* const activityProvider) {
    // The function type comes from the C header, and the instances must follow its parameter
    // order: logger, task queue, activity provider.
    Instantiate<decltype(&::ruvo_file_system_instantiate_android)>(
        NativeInstanceOf(logger), NativeInstanceOf(taskQueue), NativeInstanceOf(activityProvider));
}

}  // namespace Vesk::RUVO::FileSystem::API
