#pragma once
// The type-erased form of a request's callback: the arguments of one native answer as one
// array of boxed values, in the order of the caller's typed callback (the task queue's id
// as std::int64_t, the assert line as std::int32_t, texts as std::optional<std::string>).
#include <any>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace Vesk::RUVO::ModuleApiBase::Callbacks {

using ActionMultiParams = std::function<void(const std::vector<std::any>&)>;

// The exit hook: the exception a callback threw and the failing entry ("TaskQueue.RuvoTaskQueueApiAddTaskTask").
using CallbackExceptionExitHandler = std::function<void(std::exception_ptr exception, const std::string& debugInfo)>;

}  // namespace Vesk::RUVO::ModuleApiBase::Callbacks
