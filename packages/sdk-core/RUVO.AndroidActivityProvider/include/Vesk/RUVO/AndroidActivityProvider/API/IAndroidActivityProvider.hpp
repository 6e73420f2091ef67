#pragma once
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"

namespace Vesk::RUVO::AndroidActivityProvider::API {

class IAndroidActivityProvider : public virtual ModuleApiBase::IRuvoModule {
public:
    // The raw handle of the current activity that the library holds.
    virtual std::intptr_t GetActivity() = 0;
};

}  // namespace Vesk::RUVO::AndroidActivityProvider::API
