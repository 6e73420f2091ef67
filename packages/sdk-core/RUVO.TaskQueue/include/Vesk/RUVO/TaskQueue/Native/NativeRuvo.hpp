/*
 * Groups a shared hold on the loaded library with typed pointers to its instantiate and free
 * exports.
 */
#pragma once
// The exports of libruvo-task-queue that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_task_queue.h"

namespace Vesk::RUVO::TaskQueue::Native {

struct NativeRuvo {
    static constexpr const char* TaskQueueDllImportName = "libruvo-task-queue";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    // The pointer types are taken from the C header, so they follow any change of signature there.
    decltype(&::ruvo_task_queue_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_task_queue_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::TaskQueue::Native
