#pragma once
// The FileSystem module: native file access bound to the Android activity. It exists so that other modules can be given its
// native instance; it has no operation of its own. The constructor checks that the library
// handed out a block and keeps only the instance pointer; Dispose frees it.
#include <string>

#include "Vesk/RUVO/AndroidActivityProvider/API/AndroidActivityProvider.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/FileSystem/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::FileSystem::API {

class FileSystem : public ModuleApiBase::RuvoModule {
public:
    // Null modules are passed as 0. No instance throws
    // "Unable to instantiate FileSystem Module.".
    FileSystem(const Logger::API::Logger* logger, const TaskQueue::API::TaskQueue* taskQueue, const AndroidActivityProvider::API::AndroidActivityProvider* activityProvider);
    ~FileSystem() override = default;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
};

}  // namespace Vesk::RUVO::FileSystem::API
