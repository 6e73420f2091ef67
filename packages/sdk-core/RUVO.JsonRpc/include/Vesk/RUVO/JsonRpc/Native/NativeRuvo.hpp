/*
 * Pairs the library's create and free entry points, typed from the C header's own declarations,
 * with a shared library handle; both function pointers start out null.
 */
#pragma once
// The exports of libruvo-json-rpc that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_json_rpc.h"

namespace Vesk::RUVO::JsonRpc::Native {

struct NativeRuvo {
    static constexpr const char* JsonRpcDllImportName = "libruvo-json-rpc";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_json_rpc_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_json_rpc_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::JsonRpc::Native
