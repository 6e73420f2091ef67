/*
 * Lets callers ask whether an id is showing without knowing the implementer.
 */
#pragma once

namespace Pemble::Shared {

template <typename K>
class IUIManager {
public:
    virtual ~IUIManager() = default;
    virtual bool IsShowing(K id) const = 0;
};

}  // namespace Pemble::Shared
