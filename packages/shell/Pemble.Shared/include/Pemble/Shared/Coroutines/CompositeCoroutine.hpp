#pragma once
// A routine made of child routines. When it stops, it stops every child that has not
// finished, in list order: the losers of a WaitForAny and the rest of a stopped
// Sequence get their OnStop and Done.
#include <cstddef>
#include <vector>

#include "Pemble/Shared/Coroutines/Coroutine.hpp"

namespace Vesk::Pemble::Shared {

class CompositeCoroutine : public Coroutine {
public:
    using ChildList = std::vector<ICoroutinePtr>;

    // Appends a child: an ICoroutine as it is, any other enumerator wrapped in a
    // WrappedEnumeratorCoroutine. Throws ArgumentNullException for an empty pointer.
    void Add(const EnumeratorPtr& instruction);

    std::size_t Count() const noexcept { return Coroutines.size(); }
    const ICoroutinePtr& operator[](std::size_t index) const { return Coroutines.at(index); }
    ChildList::const_iterator begin() const noexcept { return Coroutines.begin(); }
    ChildList::const_iterator end() const noexcept { return Coroutines.end(); }

protected:
    CompositeCoroutine() = default;
    explicit CompositeCoroutine(const std::vector<ICoroutinePtr>& coroutines);

    void OnDestroy() override;

    ChildList Coroutines;
};

}  // namespace Vesk::Pemble::Shared
