#pragma once
// Stands in for the SDK's terms-of-use views in runs without the SDK: the flow never
// starts and its callback is never called.
#include <cstdint>

#include "Vesk/RUVO/TermsOfUseViews/API/ITermsOfUseViews.hpp"

namespace Vesk::Pemble::Shared {

class TermsOfUseMock final : public ::Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews {
public:
    std::intptr_t NativeInstancePtr() const override { return nativeInstancePtr; }
    bool IsNativeInstanceAvailable() const override { return isNativeInstanceAvailable; }
    void Dispose() override {}

    // Hands back no handler and returns 0.
    std::int64_t TriggerFlow(
        ::Vesk::RUVO::TermsOfUseViews::Data::TermsOfUseViewsTriggerFlowCallback,
        std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher>) override {
        nativeAllocationsHandler = nullptr;
        return 0;
    }

private:
    std::intptr_t nativeInstancePtr = 0;
    bool isNativeInstanceAvailable = false;
};

}  // namespace Vesk::Pemble::Shared
