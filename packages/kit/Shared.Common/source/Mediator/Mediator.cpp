/*
 * Maps request types to creator functions and makes a handler on request. Register stores the
 * creator under the request's type, HasHandlerFor tells whether there is one, and Instantiate
 * looks it up and runs its entry. Mediator holds the factory through a shared pointer.
 */
#include "Vesk/Shared/Common/Mediator/Mediator.hpp"

#include <Runtime/Exceptions.hpp>
#include <Runtime/Format.hpp>

#include <utility>

#include "Vesk/Shared/Common/Guards/Guard.hpp"
#include "Vesk/Shared/Common/Utilities/RunTimeTypeName.hpp"

namespace Vesk::Shared::Common::MediatorNs {

void MediatorFactory::Register(const std::type_info& requestType,
                               MediatorFactoryEntry::CreatorFunction creatorFunction) {
    // Registering the same request type again replaces the earlier creator without an error, so
    // the last registration wins.
    factories_.insert_or_assign(std::type_index(requestType), MediatorFactoryEntry(std::move(creatorFunction)));
}

bool MediatorFactory::HasHandlerFor(const std::type_info& requestType) const {
    return factories_.count(std::type_index(requestType)) > 0;
}

std::shared_ptr<IRequestHandlerBase<>> MediatorFactory::Instantiate(const std::type_info& requestType) const {
    const auto found = factories_.find(std::type_index(requestType));
    if (found == factories_.end()) {
        throw Runtime::InvalidOperationException(
            Runtime::Format("Factory not found for type: {0}", RunTimeTypeName(requestType)));
    }
    return found->second.Instantiate();
}

Mediator::Mediator(std::shared_ptr<MediatorFactory> factory) : factory_(Guard::Against.Null(std::move(factory), "factory")) {}

}  // namespace Vesk::Shared::Common::MediatorNs
