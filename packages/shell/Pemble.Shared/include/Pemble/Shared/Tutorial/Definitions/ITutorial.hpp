#pragma once
// One tutorial: its id and the routine that runs it on the tutorial service's runner (a
// step may hand over a nested routine). Disposed by the service when its routine ends.
#include <optional>
#include <string>

#include "Pemble/Shared/Coroutines/ICoroutine.hpp"

namespace Pemble::Tutorials {

class ITutorial {
public:
    virtual ~ITutorial() = default;
    virtual std::optional<std::string> TutorialId() const = 0;
    virtual Vesk::Pemble::Shared::EnumeratorPtr Flow() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Pemble::Tutorials
