/*
 * Declares the class that implements IActionCode over a native library, plus the descriptor its
 * NativeModule base is configured with. A request goes through CallWithOutcome, which takes the
 * success id, both callbacks and the native call to make. The library answers through one of the
 * static functions, which have the user data to lead them back to the registered callback. Create,
 * submit and single lookup report one record, the player's lookup a list, and the four failures a
 * plain number.
 */
#pragma once
// The module over libruvo-action-code. Each operation registers its success and failure
// callbacks under their own pair of ids on a new handler the caller owns.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ActionCode/API/IActionCode.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// Only aliased here, so the type can stay incomplete; code that reaches into the block needs the C
// header.
struct ActionCodeModule;

namespace Vesk::RUVO::ActionCode::API {

// Passed to NativeModule as its template argument, so these names are fixed at compile time. The
// symbols are plain strings that the compiler cannot check against the library, and a misspelt one
// shows up only at run time.
struct ActionCodeDescriptor {
    using Block = ::ActionCodeModule;
    static constexpr std::string_view ModuleName = "ActionCode";
    static constexpr const char* LibraryName = "libruvo-action-code";
    static constexpr const char* InstantiateSymbol = "ruvo_action_code_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_action_code_free";
    // Three modules, in the order of the constructor's parameters. Keep the two in step when
    // adding one.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::UrlProvider, ModuleApiBase::ModuleType::JsonRpc};
};

class ActionCode : public ModuleApiBase::Bindings::NativeModule<ActionCodeDescriptor>, public IActionCode {
public:
    using Descriptor = ActionCodeDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // The ids form pairs, with success even and failure one higher. CallWithOutcome is given only
    // the success id, so 4 for an info request implies 5 for its failure. Inserting an id inside a
    // pair would send failures to the wrong callback.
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

    // The two texts have the same type, so exchanging type and entity id compiles without
    // complaint. Both may be absent, which is different from being empty.
    std::int64_t CreateActionCode(const Text& actionCodeType, const Text& entityId,
                                  Data::ActionCodeCreateSuccessCallback onSuccess, Data::ActionCodeFailureCallback onFailure,
                                  HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Takes the same failure callback type as the other requests, so one handler function can
    // serve several of them. The id pairs still keep the registrations apart.
    std::int64_t SubmitActionCode(const Text& actionCodeId, Data::ActionCodeSubmitSuccessCallback onSuccess,
                                  Data::ActionCodeFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                  DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // The handler is passed by reference because the method stores a new one in it. Reusing one
    // variable for two requests drops the caller's hold on the first handler.
    std::int64_t RequestActionCodeInfo(const Text& actionCodeId, Data::ActionCodeRequestInfoSuccessCallback onSuccess,
                                       Data::ActionCodeFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                       DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Needs no code id, and its success callback takes a list where the other three take a single
    // record.
    std::int64_t RequestPlayerActionCodeInfos(Data::ActionCodeRequestInfosSuccessCallback onSuccess,
                                              Data::ActionCodeFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                              DispatcherPtr callbackThreadDispatcher = nullptr) override;

    // Static, because C function pointers have no object to go with them. The record arrives as a
    // pointer in the C layout and must be converted before a callback can take it.
    static void RuvoActionCodeApiCreateActionCodeOnSuccess(const Marshaling_C_API_ActionCodeInfo* info, void* userData) noexcept;
    // The result crosses the boundary as a bare 32-bit number, the underlying type of
    // ActionCodeResultCode. Being noexcept, the function ends the process if an exception escapes
    // it.
    static void RuvoActionCodeApiCreateActionCodeOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoActionCodeApiSubmitActionCodeOnSuccess(const Marshaling_C_API_ActionCodeInfo* info, void* userData) noexcept;
    static void RuvoActionCodeApiSubmitActionCodeOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoActionCodeApiRequestActionCodeInfoOnSuccess(const Marshaling_C_API_ActionCodeInfo* info,
                                                                void* userData) noexcept;
    static void RuvoActionCodeApiRequestActionCodeInfoOnFailure(std::int32_t result, void* userData) noexcept;
    // The pointer is to one list struct and not to an array of records; the entries and their
    // count are reached through it.
    static void RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccess(const Marshaling_C_API_ActionCodeInfoList* infos,
                                                                       void* userData) noexcept;
    static void RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailure(std::int32_t result, void* userData) noexcept;

private:
    // A request with its success callback under `successId` and its failure under the next id.
    template <typename Call>
    std::int64_t CallWithOutcome(HandlerPtr& handler, std::int32_t successId,
                                 ModuleApiBase::Callbacks::ActionMultiParams success,
                                 ModuleApiBase::Callbacks::ActionMultiParams failure,
                                 DispatcherPtr dispatcher, Call&& call);
};

}  // namespace Vesk::RUVO::ActionCode::API
