/*
 * Refuses construction of the store-base module and checks a selector count against the single
 * selector a call can lay out.
 */
#include "Vesk/RUVO/StoreBase/API/StoreBase.hpp"

#include <string>

#include <Runtime/Exceptions.hpp>

namespace Vesk::RUVO::StoreBase::API {

StoreBase::StoreBase(Dependency, Dependency, Dependency, DispatcherPtr) {
    ModuleApiBase::ThrowExcludedFromBuild(Descriptor::ModuleName, Descriptor::ExclusionDirective);
}

void StoreBase::CheckSelectorsCount(const Data::StoreBaseProductSelector* const selector,
                                    const std::uint32_t selectorsCount) {
    const std::uint32_t laidOut = selector != nullptr ? 1u : 0u;
    // With a selector, a count of 2 throws because 2 exceeds 1; without one, a count of 1 already
    // throws. Smaller counts pass, so 0 together with a selector is accepted.
    if (selectorsCount > laidOut) {
        throw ::Runtime::ArgumentOutOfRangeException("The selector count " + std::to_string(selectorsCount) +
                                                         " exceeds the " + std::to_string(laidOut) + " selector" +
                                                         (laidOut == 1 ? "" : "s") + " laid out for the call.",
                                                     "selectorsCount");
    }
}

}  // namespace Vesk::RUVO::StoreBase::API
