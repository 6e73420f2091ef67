#include "Vesk/RUVO/RightToBeForgotten/API/RightToBeForgotten.hpp"

#include <any>
#include <cstring>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"

namespace Vesk::RUVO::RightToBeForgotten {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(RightToBeForgottenDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_right_to_be_forgotten_instantiate)>("ruvo_right_to_be_forgotten_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_right_to_be_forgotten_free)>("ruvo_right_to_be_forgotten_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "RightToBeForgotten";

[[maybe_unused]] void* UserData(const HandlerPtr& handler) {
    return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler));
}

// Reads the block at the address the library returned; none throws the module's text.
template <typename Block>
Block ReadBlock(Block* instance) {
    const auto block = Marshaling::IntPtrExtensions::AsStruct<Block>(Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    return *block;
}

}  // namespace

RightToBeForgotten::RightToBeForgotten(Dependency logger, Dependency jsonRpc, Dependency popupWebview,
                                       Dependency fileSystem, Dependency rootDirProvider,
                                       DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()), callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    RightToBeForgottenModule* const instance =
        native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(jsonRpc), NativeInstanceOf(popupWebview),
                            NativeInstanceOf(fileSystem), NativeInstanceOf(rootDirProvider));
    nativeInstance_ = ReadBlock(instance);
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
}

std::int64_t RightToBeForgotten::TriggerFlow(Data::RightToBeForgottenTriggerFlowCallback triggerFlowCallback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallbackId, Boxed(std::move(triggerFlowCallback)), dispatcher);
    return nativeInstance_.api.trigger_flow(nativeInstance_.state, &RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallback, UserData(nativeAllocationsHandler));
}

void RightToBeForgotten::CancelCallback(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.cancel_callback(nativeInstance_.state, callbackHandle);
}

void RightToBeForgotten::RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallback(void* const userData) noexcept {
    RunCallbackEntry("RightToBeForgotten.RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallback", userData, RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallbackId, [&] { return std::vector<std::any>{}; });
}

void RightToBeForgotten::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<RightToBeForgottenModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::RightToBeForgotten
