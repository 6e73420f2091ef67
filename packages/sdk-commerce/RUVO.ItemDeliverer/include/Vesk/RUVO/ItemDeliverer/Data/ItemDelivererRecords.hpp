#pragma once
// Every item-delivery record.
#include "Vesk/RUVO/ItemDeliverer/Data/ItemDelivererItemRecords.hpp"
#include "Vesk/RUVO/ItemDeliverer/Data/ItemDelivererNotificationRecords.hpp"
