#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Pemble/Shared/Services/IEventService.hpp"

namespace Pemble::Shared {

// Handler lists are immutable: every change stores a new list, so a trigger in progress
// keeps calling the list it took at its start.
class EventService final : public IEventService {
public:
    EventService() = default;

    // Number of event types that have at least one handler.
    std::size_t SubscribedTypeCount() const noexcept { return delegates_.size(); }
    // Number of handlers subscribed to events of type E.
    template <typename E>
    std::size_t HandlerCount() const {
        const auto found = delegates_.find(std::type_index(typeid(E)));
        return found == delegates_.end() ? 0 : found->second->size();
    }

protected:
    void SubscribeErased(std::type_index type, ErasedEventHandler handler) override;
    void UnsubscribeErased(std::type_index type, const ErasedEventHandler& handler) override;
    void TriggerErased(std::type_index type, const void* event) override;

private:
    using HandlerList = std::vector<ErasedEventHandler>;
    std::unordered_map<std::type_index, std::shared_ptr<const HandlerList>> delegates_;
};

}  // namespace Pemble::Shared
