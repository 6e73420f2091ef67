#pragma once
// The store module, excluded from this build: no native library is bound and the
// constructor always throws "The Store Module has been excluded from the build using the
// preprocessing directive 'EXCLUDE_RUVO_STORE' and cannot be instantiated.".
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/Store/Data/StoreConstants.hpp"
#include "Vesk/RUVO/StoreBase/Data/StoreBaseRecords.hpp"

namespace Vesk::RUVO::Store::API {

using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

struct StoreDescriptor {
    static constexpr std::string_view ModuleName = "Store";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::JsonRpc, ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::Timer, ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::TrackingIdProvider, ModuleApiBase::ModuleType::StoreBase,
        ModuleApiBase::ModuleType::Tracking, ModuleApiBase::ModuleType::UrlProvider,
        ModuleApiBase::ModuleType::SessionKeyProvider};
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_STORE";
};

class Store : public ModuleApiBase::RuvoModule {
public:
    using Descriptor = StoreDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoStoreApiSetupProductsCbId = 0;
    static constexpr std::int32_t RuvoStoreApiCommitCbId = 1;
    static constexpr std::int32_t RuvoStoreApiGetPurchasesCbId = 2;
    static constexpr std::int32_t RuvoStoreApiAddPurchaseObserverCbId = 3;

    Store(Dependency logger, Dependency jsonRpc, Dependency taskQueue, Dependency timer, Dependency cuidProvider,
          Dependency trackingIdProvider, Dependency storeBase, Dependency tracking, Dependency urlProvider,
          Dependency sessionKeyProvider, DispatcherPtr callbackThreadDispatcher = nullptr);

    // The selectors of SetupProducts as one C array of 16-byte structs in array order; the
    // count is the array's length (unsigned 32-bit: a longer array throws
    // IndexOutOfRangeException "Array selectors length is out of range. Length: n, max
    // length: 4294967295"). A null array gives address 0 and count 0 and makes no allocation.
    struct LaidOutSelectors {
        ModuleApiBase::Marshaling::NativeAddress address = 0;
        std::uint32_t count = 0;
    };
    static LaidOutSelectors LaySelectors(const std::vector<const StoreBase::Data::StoreBaseProductSelector*>* selectors,
                                         ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator);
};

}  // namespace Vesk::RUVO::Store::API
