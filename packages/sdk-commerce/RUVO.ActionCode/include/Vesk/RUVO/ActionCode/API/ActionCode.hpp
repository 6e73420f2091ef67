#pragma once
// The module over libruvo-action-code. Each operation registers its success and failure
// callbacks under their own pair of ids on a new handler the caller owns.
#include <cstdint>

#include "Vesk/RUVO/ActionCode/API/IActionCode.hpp"
#include "Vesk/RUVO/ActionCode/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::ActionCode::API {

class ActionCode : public ModuleApiBase::RuvoModule, public IActionCode {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoActionCodeApiCreateActionCodeOnSuccessId = 0;
    static constexpr std::int32_t RuvoActionCodeApiCreateActionCodeOnFailureId = 1;
    static constexpr std::int32_t RuvoActionCodeApiSubmitActionCodeOnSuccessId = 2;
    static constexpr std::int32_t RuvoActionCodeApiSubmitActionCodeOnFailureId = 3;
    static constexpr std::int32_t RuvoActionCodeApiRequestActionCodeInfoOnSuccessId = 4;
    static constexpr std::int32_t RuvoActionCodeApiRequestActionCodeInfoOnFailureId = 5;
    static constexpr std::int32_t RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccessId = 6;
    static constexpr std::int32_t RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailureId = 7;

    // No instance throws "Unable to instantiate ActionCode Module.".
    ActionCode(Dependency logger, Dependency urlProvider, Dependency jsonRpc, DispatcherPtr callbackThreadDispatcher = nullptr);
    ~ActionCode() override = default;

    std::int64_t CreateActionCode(const Text& actionCodeType, const Text& entityId,
                                  Data::ActionCodeCreateSuccessCallback onSuccess, Data::ActionCodeFailureCallback onFailure,
                                  HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t SubmitActionCode(const Text& actionCodeId, Data::ActionCodeSubmitSuccessCallback onSuccess,
                                  Data::ActionCodeFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                  DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t RequestActionCodeInfo(const Text& actionCodeId, Data::ActionCodeRequestInfoSuccessCallback onSuccess,
                                       Data::ActionCodeFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                       DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t RequestPlayerActionCodeInfos(Data::ActionCodeRequestInfosSuccessCallback onSuccess,
                                              Data::ActionCodeFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                              DispatcherPtr callbackThreadDispatcher = nullptr) override;

    static void RuvoActionCodeApiCreateActionCodeOnSuccess(const Marshaling_C_API_ActionCodeInfo* info, void* userData) noexcept;
    static void RuvoActionCodeApiCreateActionCodeOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoActionCodeApiSubmitActionCodeOnSuccess(const Marshaling_C_API_ActionCodeInfo* info, void* userData) noexcept;
    static void RuvoActionCodeApiSubmitActionCodeOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoActionCodeApiRequestActionCodeInfoOnSuccess(const Marshaling_C_API_ActionCodeInfo* info,
                                                                void* userData) noexcept;
    static void RuvoActionCodeApiRequestActionCodeInfoOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccess(const Marshaling_C_API_ActionCodeInfoList* infos,
                                                                       void* userData) noexcept;
    static void RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailure(std::int32_t result, void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    HandlerPtr Register(std::int32_t successId, ModuleApiBase::Callbacks::ActionMultiParams success,
                        ModuleApiBase::Callbacks::ActionMultiParams failure, DispatcherPtr dispatcher);

    Native::NativeRuvo native_;
    ActionCodeModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::ActionCode::API
