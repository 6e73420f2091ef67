#pragma once
// Event<Args...> lives with the delegates it holds.
#include "Runtime/Delegate.hpp"
