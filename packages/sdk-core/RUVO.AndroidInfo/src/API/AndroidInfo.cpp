#include "Vesk/RUVO/AndroidInfo/API/AndroidInfo.hpp"

#include "ruvo_android_info.h"

namespace Vesk::RUVO::AndroidInfo::API {

using ModuleApiBase::NativeInstanceOf;

// The native library's layout: the state pair, then the function table.
static_assert(sizeof(AndroidInfoModule) == 56);

AndroidInfo::AndroidInfo(
    const Logger::API::Logger* const logger, const TaskQueue::API::TaskQueue* const taskQueue,
    const AndroidActivityProvider::API::AndroidActivityProvider* const androidActivityProvider) {
    Instantiate<decltype(&::ruvo_android_info_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(taskQueue), NativeInstanceOf(androidActivityProvider));
}

}  // namespace Vesk::RUVO::AndroidInfo::API
