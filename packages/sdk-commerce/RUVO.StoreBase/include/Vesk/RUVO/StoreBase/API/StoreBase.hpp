#pragma once
// The store-base module, excluded from this build: no native library is bound and the
// constructor always throws "The StoreBase Module has been excluded from the build using
// the preprocessing directive 'EXCLUDE_RUVO_STORE_BASE' and cannot be instantiated.".
// Its records stay complete (StoreBaseRecords.hpp).
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/StoreBase/Data/StoreBaseRecords.hpp"

namespace Vesk::RUVO::StoreBase::API {

using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

struct StoreBaseDescriptor {
    static constexpr std::string_view ModuleName = "StoreBase";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::AndroidActivityProvider,
        ModuleApiBase::ModuleType::AndroidLifecycle};
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_STORE_BASE";
};

class StoreBase : public ModuleApiBase::RuvoModule {
public:
    using Descriptor = StoreBaseDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoStoreBaseApiSetupProductsCallbackId = 0;
    static constexpr std::int32_t RuvoStoreBaseApiPurchaseCallbackId = 1;
    static constexpr std::int32_t RuvoStoreBaseApiGetPurchasesCallbackId = 2;
    static constexpr std::int32_t RuvoStoreBaseApiCommitCallbackId = 3;

    StoreBase(Dependency logger, Dependency androidActivityProvider, Dependency androidLifeCycleModule,
              DispatcherPtr callbackThreadDispatcher = nullptr);

    // SetupProducts lays out one selector at most: the count handed to the library may not
    // name more structs than were laid out (1 with a selector, 0 without), or the library
    // would read past the buffer. A larger count throws ArgumentOutOfRangeException
    // (parameter "selectorsCount") before anything is laid out.
    static void CheckSelectorsCount(const Data::StoreBaseProductSelector* selector, std::uint32_t selectorsCount);
};

}  // namespace Vesk::RUVO::StoreBase::API
