#include "Vesk/Pemble/ProfileManagerIntegration/DeviceTierProvider.hpp"

namespace Vesk::Pemble::ProfileManagerIntegration {

// Without the detector the database is not consulted; the defaults stand.
DeviceTierProvider::DeviceTierProvider(std::shared_ptr<const Performance::TierDetectionModule::Base>) {}

}  // namespace Vesk::Pemble::ProfileManagerIntegration
