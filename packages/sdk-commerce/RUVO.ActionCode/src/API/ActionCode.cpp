#include "Vesk/RUVO/ActionCode/API/ActionCode.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::ActionCode {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(ActionCodeDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_action_code_instantiate)>("ruvo_action_code_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_action_code_free)>("ruvo_action_code_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "ActionCode";

void* UserData(const HandlerPtr& handler) { return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler)); }

const char* CText(const Text& text) { return text ? text->c_str() : nullptr; }

// The info is read only once the callback is known to be there.
void InfoEntry(const char* name, const std::int32_t id, const Marshaling_C_API_ActionCodeInfo* const info,
               void* const userData) noexcept {
    RunCallbackEntry(name, userData, id, [&] {
        return std::vector<std::any>{std::any(Data::ActionCodeInfo::MarshalingReader::GetInstance(Marshaling::ToAddress(info)))};
    });
}

void FailureEntry(const char* name, const std::int32_t id, const std::int32_t result, void* const userData) noexcept {
    RunCallbackEntry(name, userData, id,
                     [&] { return std::vector<std::any>{std::any(static_cast<Data::ActionCodeResultCode>(result))}; });
}

}  // namespace

ActionCode::ActionCode(Dependency logger, Dependency urlProvider, Dependency jsonRpc, DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    ActionCodeModule* const instance =
        native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(urlProvider), NativeInstanceOf(jsonRpc));
    const auto block = Marshaling::IntPtrExtensions::AsStruct<ActionCodeModule>(Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
    nativeInstance_ = *block;
}

HandlerPtr ActionCode::Register(const std::int32_t successId, ModuleApiBase::Callbacks::ActionMultiParams success,
                                ModuleApiBase::Callbacks::ActionMultiParams failure, DispatcherPtr dispatcher) {
    if (!dispatcher) {
        dispatcher = callbackThreadDispatcher_;
    }
    HandlerPtr handler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(handler, successId, std::move(success), dispatcher);
    NativeAllocationsManager::RegisterCallback(handler, successId + 1, std::move(failure), dispatcher);
    return handler;
}

std::int64_t ActionCode::CreateActionCode(const Text& actionCodeType, const Text& entityId,
                                          Data::ActionCodeCreateSuccessCallback onSuccess,
                                          Data::ActionCodeFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = Register(RuvoActionCodeApiCreateActionCodeOnSuccessId, Boxed(std::move(onSuccess)),
                                        Boxed(std::move(onFailure)), std::move(callbackThreadDispatcher));
    return nativeInstance_.api.create_action_code(nativeInstance_.state, CText(actionCodeType), CText(entityId),
                                                  &RuvoActionCodeApiCreateActionCodeOnSuccess,
                                                  &RuvoActionCodeApiCreateActionCodeOnFailure,
                                                  UserData(nativeAllocationsHandler));
}

std::int64_t ActionCode::SubmitActionCode(const Text& actionCodeId, Data::ActionCodeSubmitSuccessCallback onSuccess,
                                          Data::ActionCodeFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = Register(RuvoActionCodeApiSubmitActionCodeOnSuccessId, Boxed(std::move(onSuccess)),
                                        Boxed(std::move(onFailure)), std::move(callbackThreadDispatcher));
    return nativeInstance_.api.submit_action_code(nativeInstance_.state, CText(actionCodeId),
                                                  &RuvoActionCodeApiSubmitActionCodeOnSuccess,
                                                  &RuvoActionCodeApiSubmitActionCodeOnFailure,
                                                  UserData(nativeAllocationsHandler));
}

std::int64_t ActionCode::RequestActionCodeInfo(const Text& actionCodeId, Data::ActionCodeRequestInfoSuccessCallback onSuccess,
                                               Data::ActionCodeFailureCallback onFailure,
                                               HandlerPtr& nativeAllocationsHandler,
                                               DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = Register(RuvoActionCodeApiRequestActionCodeInfoOnSuccessId, Boxed(std::move(onSuccess)),
                                        Boxed(std::move(onFailure)), std::move(callbackThreadDispatcher));
    return nativeInstance_.api.request_action_code_info(nativeInstance_.state, CText(actionCodeId),
                                                        &RuvoActionCodeApiRequestActionCodeInfoOnSuccess,
                                                        &RuvoActionCodeApiRequestActionCodeInfoOnFailure,
                                                        UserData(nativeAllocationsHandler));
}

std::int64_t ActionCode::RequestPlayerActionCodeInfos(Data::ActionCodeRequestInfosSuccessCallback onSuccess,
                                                      Data::ActionCodeFailureCallback onFailure,
                                                      HandlerPtr& nativeAllocationsHandler,
                                                      DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = Register(RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccessId, Boxed(std::move(onSuccess)),
                                        Boxed(std::move(onFailure)), std::move(callbackThreadDispatcher));
    return nativeInstance_.api.request_player_action_code_infos(nativeInstance_.state,
                                                                &RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccess,
                                                                &RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailure,
                                                                UserData(nativeAllocationsHandler));
}

void ActionCode::RuvoActionCodeApiCreateActionCodeOnSuccess(const Marshaling_C_API_ActionCodeInfo* info, void* userData) noexcept {
    InfoEntry("ActionCode.RuvoActionCodeApiCreateActionCodeOnSuccess", RuvoActionCodeApiCreateActionCodeOnSuccessId, info,
              userData);
}
void ActionCode::RuvoActionCodeApiCreateActionCodeOnFailure(std::int32_t result, void* userData) noexcept {
    FailureEntry("ActionCode.RuvoActionCodeApiCreateActionCodeOnFailure", RuvoActionCodeApiCreateActionCodeOnFailureId, result,
                 userData);
}
void ActionCode::RuvoActionCodeApiSubmitActionCodeOnSuccess(const Marshaling_C_API_ActionCodeInfo* info, void* userData) noexcept {
    InfoEntry("ActionCode.RuvoActionCodeApiSubmitActionCodeOnSuccess", RuvoActionCodeApiSubmitActionCodeOnSuccessId, info,
              userData);
}
void ActionCode::RuvoActionCodeApiSubmitActionCodeOnFailure(std::int32_t result, void* userData) noexcept {
    FailureEntry("ActionCode.RuvoActionCodeApiSubmitActionCodeOnFailure", RuvoActionCodeApiSubmitActionCodeOnFailureId, result,
                 userData);
}
void ActionCode::RuvoActionCodeApiRequestActionCodeInfoOnSuccess(const Marshaling_C_API_ActionCodeInfo* info,
                                                                 void* userData) noexcept {
    InfoEntry("ActionCode.RuvoActionCodeApiRequestActionCodeInfoOnSuccess", RuvoActionCodeApiRequestActionCodeInfoOnSuccessId,
              info, userData);
}
void ActionCode::RuvoActionCodeApiRequestActionCodeInfoOnFailure(std::int32_t result, void* userData) noexcept {
    FailureEntry("ActionCode.RuvoActionCodeApiRequestActionCodeInfoOnFailure", RuvoActionCodeApiRequestActionCodeInfoOnFailureId,
                 result, userData);
}
void ActionCode::RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccess(const Marshaling_C_API_ActionCodeInfoList* infos,
                                                                        void* userData) noexcept {
    RunCallbackEntry("ActionCode.RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccess", userData,
                     RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccessId, [&] {
                         return std::vector<std::any>{
                             std::any(Data::ActionCodeInfoList::MarshalingReader::GetInstance(Marshaling::ToAddress(infos)))};
                     });
}
void ActionCode::RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailure(std::int32_t result, void* userData) noexcept {
    FailureEntry("ActionCode.RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailure",
                 RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailureId, result, userData);
}

void ActionCode::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<ActionCodeModule*>(NativeInstancePtr())); }

}  // namespace API

}  // namespace Vesk::RUVO::ActionCode
