#pragma once
// IPanelResolver<K>: the object template of a panel id. Object templates are addressed by
// the name they are registered under with Engine::Templates.
#include <string>

namespace Pemble::Shared {

template <typename K>
class IPanelResolver {
public:
    virtual ~IPanelResolver() = default;
    virtual std::string ResolveId(K panelId) const = 0;
};

}  // namespace Pemble::Shared
