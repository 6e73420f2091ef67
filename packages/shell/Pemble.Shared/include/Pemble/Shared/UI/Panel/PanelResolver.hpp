#pragma once
// PanelResolver<K,V>: panel templates by id from a dictionary set in a configuration asset
// (template names). V plays no part.
#include <Mirel/GenericDictionary.hpp>

#include <string>
#include <utility>

#include "Pemble/Shared/UI/Panel/IPanelResolver.hpp"

namespace Pemble::Shared {

template <typename K, typename V>
class PanelResolver : public IPanelResolver<K> {
public:
    using References = Mirel::GenericDictionary<K, std::string>;

    explicit PanelResolver(References panelReferences) : panelReferences(std::move(panelReferences)) {}

    // An id without an entry throws KeyNotFoundException.
    std::string ResolveId(const K panelId) const override { return panelReferences.Item(panelId); }

    void UpdatePanelReference(References panels) { panelReferences = std::move(panels); }

private:
    References panelReferences;
};

}  // namespace Pemble::Shared
