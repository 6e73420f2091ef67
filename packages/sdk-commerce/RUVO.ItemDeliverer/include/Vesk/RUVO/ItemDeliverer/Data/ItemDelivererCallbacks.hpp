#pragma once
// The callbacks the game hands to the item deliverer's listener operations.
#include <functional>
#include <optional>
#include <string>

#include "Vesk/RUVO/ItemDeliverer/Data/ItemDelivererRecords.hpp"

namespace Vesk::RUVO::ItemDeliverer::Data {

using ItemDelivererNotificationNotifyPtr = std::function<void(ItemDelivererDeliveryInfoList deliveryInfoList)>;
using ItemDelivererNotificationSyncFailedPtr = std::function<void()>;
using ItemDelivererReceiverChangeBalancePtr =
    std::function<void(std::optional<std::string> delivererId, ItemDelivererItemPackage itemPackage)>;
using ItemDelivererConfigIsClientReceiverPackagePtr =
    std::function<void(std::optional<std::string> delivererId, ItemDelivererItemIdPackage itemIdPackage)>;

}  // namespace Vesk::RUVO::ItemDeliverer::Data
