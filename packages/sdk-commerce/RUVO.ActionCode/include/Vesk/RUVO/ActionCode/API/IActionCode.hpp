/*
 * Defines what callers can do with action codes, independent of the native library behind it. The
 * four requests share one shape: inputs first, then a success and a failure callback, a handler to
 * be filled in and an optional dispatcher. Answers come as shared pointers to records or as a
 * result code, never as the return value, which is a 64-bit number.
 */
#pragma once
// Action codes: create one, submit one, read one or all of the player's. Every operation
// answers through its success or failure callback.
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/ActionCode/Data/ActionCodeData.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::ActionCode::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;
using Data::Text;

// The virtual base allows an implementation to combine this interface with another virtual
// IRuvoModule base without holding two copies of it.
class IActionCode : public virtual ModuleApiBase::IRuvoModule {
public:
    // Implementations must repeat the null dispatcher default, since a call picks defaults by the
    // static type it is made through.
    virtual std::int64_t CreateActionCode(const Text& actionCodeType, const Text& entityId,
                                          Data::ActionCodeCreateSuccessCallback onSuccess,
                                          Data::ActionCodeFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t SubmitActionCode(const Text& actionCodeId, Data::ActionCodeSubmitSuccessCallback onSuccess,
                                          Data::ActionCodeFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // The success callback gets a shared pointer, which can be null, so a callback should test it
    // before reading fields.
    virtual std::int64_t RequestActionCodeInfo(const Text& actionCodeId, Data::ActionCodeRequestInfoSuccessCallback onSuccess,
                                               Data::ActionCodeFailureCallback onFailure,
                                               HandlerPtr& nativeAllocationsHandler,
                                               DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // The only request without a text argument, and the only one whose success callback receives a
    // list.
    virtual std::int64_t RequestPlayerActionCodeInfos(Data::ActionCodeRequestInfosSuccessCallback onSuccess,
                                                      Data::ActionCodeFailureCallback onFailure,
                                                      HandlerPtr& nativeAllocationsHandler,
                                                      DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
};

}  // namespace Vesk::RUVO::ActionCode::API
