#pragma once
// The handler factories of a mediator, one per request type.
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "Vesk/Shared/Common/Mediator/IRequest.hpp"

namespace Vesk::Shared::Common::MediatorNs {

class MediatorFactoryEntry {
public:
    using CreatorFunction = std::function<std::shared_ptr<IRequestHandlerBase<>>()>;

    explicit MediatorFactoryEntry(CreatorFunction creatorFunction) : creatorFunction_(std::move(creatorFunction)) {}

    // Calls the registered function: a new handler when it builds one.
    std::shared_ptr<IRequestHandlerBase<>> Instantiate() const { return creatorFunction_(); }

private:
    CreatorFunction creatorFunction_;
};

class MediatorFactory {
public:
    // Replaces any entry already there.
    void Register(const std::type_info& requestType, MediatorFactoryEntry::CreatorFunction creatorFunction);
    bool HasHandlerFor(const std::type_info& requestType) const;
    // InvalidOperationException "Factory not found for type: {0}" without an entry.
    std::shared_ptr<IRequestHandlerBase<>> Instantiate(const std::type_info& requestType) const;

private:
    std::unordered_map<std::type_index, MediatorFactoryEntry> factories_;
};

}  // namespace Vesk::Shared::Common::MediatorNs
