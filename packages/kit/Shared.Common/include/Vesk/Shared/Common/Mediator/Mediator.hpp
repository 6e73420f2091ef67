/*
 * Backs the request mediator with a handler factory table: registration stores a creator under the
 * request type, and Execute reaches it through InstantiateHandler, which runs that creator on each
 * call.
 */
#pragma once
#include <memory>

#include "Vesk/Shared/Common/Mediator/IMediator.hpp"
#include "Vesk/Shared/Common/Mediator/MediatorFactory.hpp"

namespace Vesk::Shared::Common::MediatorNs {

class Mediator final : public IMutableMediator {
public:
    Mediator() : factory_(std::make_shared<MediatorFactory>()) {}
    explicit Mediator(std::shared_ptr<MediatorFactory> factory);

    std::shared_ptr<IRequestHandlerBase<>> InstantiateHandler(const std::type_info& requestType) override {
        return factory_->Instantiate(requestType);
    }
    void RegisterFactory(const std::type_info& requestType,
                         std::function<std::shared_ptr<IRequestHandlerBase<>>()> creatorFunction) override {
        factory_->Register(requestType, std::move(creatorFunction));
    }

private:
    // Copying a Mediator copies only this pointer, so a registration made through one copy is seen
    // by the other.
    std::shared_ptr<MediatorFactory> factory_;
};

}  // namespace Vesk::Shared::Common::MediatorNs
