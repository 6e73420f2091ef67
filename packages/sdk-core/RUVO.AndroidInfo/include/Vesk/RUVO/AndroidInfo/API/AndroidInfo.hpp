#pragma once
// The AndroidInfo module: the Android information (advertising identifiers, install referrer) that lifecycle tracking reads natively. It exists so that other modules can be given its
// native instance; it has no operation of its own. The constructor checks that the library
// handed out a block and keeps only the instance pointer; Dispose frees it.
#include <string>

#include "Vesk/RUVO/AndroidActivityProvider/API/AndroidActivityProvider.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/AndroidInfo/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::AndroidInfo::API {

class AndroidInfo : public ModuleApiBase::RuvoModule {
public:
    // Null modules are passed as 0. No instance throws
    // "Unable to instantiate AndroidInfo Module.".
    AndroidInfo(const Logger::API::Logger* logger, const TaskQueue::API::TaskQueue* taskQueue, const AndroidActivityProvider::API::AndroidActivityProvider* androidActivityProvider);
    ~AndroidInfo() override = default;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
};

}  // namespace Vesk::RUVO::AndroidInfo::API
