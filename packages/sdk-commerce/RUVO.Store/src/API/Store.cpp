/*
 * Refuses construction of the store module, and lays out product selectors as one C array together
 * with its count. LaySelectors is static, so it can be used although no Store object can be made.
 */
#include "Vesk/RUVO/Store/API/Store.hpp"

#include <limits>
#include <string>

#include <Runtime/Exceptions.hpp>

namespace Vesk::RUVO::Store::API {

Store::Store(Dependency, Dependency, Dependency, Dependency, Dependency, Dependency, Dependency, Dependency, Dependency,
             Dependency, DispatcherPtr) {
    ModuleApiBase::ThrowExcludedFromBuild(Descriptor::ModuleName, Descriptor::ExclusionDirective);
}

Store::LaidOutSelectors Store::LaySelectors(
    const std::vector<const StoreBase::Data::StoreBaseProductSelector*>* const selectors,
    ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) {
    if (selectors == nullptr) {
        return {};
    }
    // The count is returned in 32 bits, so the length is tested before the cast: 4294967295
    // selectors pass, while 4294967296 throws instead of wrapping to 0.
    if (selectors->size() > std::numeric_limits<std::uint32_t>::max()) {
        throw ::Runtime::IndexOutOfRangeException("Array selectors length is out of range. Length: " +
                                                  std::to_string(selectors->size()) + ", max length: " +
                                                  std::to_string(std::numeric_limits<std::uint32_t>::max()));
    }
    const auto address =
        StoreBase::Data::MarshalingStoreBaseProductSelectorExtension::MarshalingAllocMemory(*selectors, allocator);
    return {address, static_cast<std::uint32_t>(selectors->size())};
}

}  // namespace Vesk::RUVO::Store::API
