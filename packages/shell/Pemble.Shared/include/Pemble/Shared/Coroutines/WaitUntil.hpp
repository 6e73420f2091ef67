#pragma once
// Finishes on the first step at which the condition answers true.
#include <functional>

#include "Pemble/Shared/Coroutines/Coroutine.hpp"

namespace Vesk::Pemble::Shared {

class WaitUntil : public Coroutine {
public:
    // Throws ArgumentNullException for an empty condition.
    explicit WaitUntil(std::function<bool()> condition);

    std::string ToString() const override;

protected:
    void Update() override;

private:
    std::function<bool()> condition_;
};

}  // namespace Vesk::Pemble::Shared
