#pragma once
// The AndroidInfo module: the Android information (advertising identifiers, install referrer) that lifecycle
// tracking reads natively. It exists so that other modules can be given its native instance; it has no
// operation of its own. The constructor checks that the library handed out a block and keeps only the
// instance pointer; Dispose frees it.
#include <string_view>

#include "Vesk/RUVO/AndroidActivityProvider/API/AndroidActivityProvider.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"

struct AndroidInfoModule;

namespace Vesk::RUVO::AndroidInfo::API {

struct AndroidInfoDescriptor {
    using Block = ::AndroidInfoModule;
    static constexpr std::string_view ModuleName = "AndroidInfo";
    static constexpr const char* LibraryName = "libruvo-android-info";
    static constexpr const char* InstantiateSymbol = "ruvo_android_info_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_android_info_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::AndroidActivityProvider};
};

class AndroidInfo : public ModuleApiBase::Bindings::NativeModule<AndroidInfoDescriptor> {
public:
    using Descriptor = AndroidInfoDescriptor;

    // Null modules are passed as 0. No instance throws
    // "Unable to instantiate AndroidInfo Module.".
    AndroidInfo(const Logger::API::Logger* logger, const TaskQueue::API::TaskQueue* taskQueue,
                const AndroidActivityProvider::API::AndroidActivityProvider* androidActivityProvider);
};

}  // namespace Vesk::RUVO::AndroidInfo::API
