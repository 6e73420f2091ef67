#pragma once
// Services looked up by run-time type. An implementation answers with the object
// registered under exactly that type (held as that type), or fails as it documents.
#include <memory>
#include <typeinfo>

namespace Vesk::Shared::Common {

class IServiceProvider {
public:
    virtual ~IServiceProvider() = default;
    virtual std::shared_ptr<void> GetService(const std::type_info& serviceType) = 0;
};

}  // namespace Vesk::Shared::Common
