#pragma once
// A typed handle on one type's value in a persister.
//
//   Persisted<int> coins(persister);
//   Modify(coins, [](int value) { return value + 5; });
#include <functional>
#include <memory>

#include "Vesk/Shared/Common/PersistedData/IDataPersister.hpp"

namespace Vesk::Shared::Common {

class IPersisted {
public:
    virtual ~IPersisted() = default;
    virtual std::any GetBoxed() = 0;
    // A value of another type is an InvalidCastException; none is refused for a value
    // type (NullReferenceException) and passed on as none otherwise.
    virtual void UnboxAndUpdate(const std::any& newValue) = 0;
    virtual void Delete() = 0;
};

template <typename T>
class Persisted final : public IPersisted {
public:
    explicit Persisted(std::shared_ptr<IDataPersister> persister) : persister_(std::move(persister)) {}

    T Get() const { return persister_->Get<T>(); }
    void Update(const T& newValue) { persister_->Update<T>(newValue); }
    void Delete() override { persister_->Delete<T>(); }

    std::any GetBoxed() override { return std::any(Get()); }
    void UnboxAndUpdate(const std::any& newValue) override {
        if (!newValue.has_value() && PersistedType::Of<T>().isValueType) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        Update(CastPersisted<T>(newValue));
    }

private:
    std::shared_ptr<IDataPersister> persister_;
};

template <typename T>
Persisted<T> GetPersistedDataHandle(std::shared_ptr<IDataPersister> persister) {
    return Persisted<T>(std::move(persister));
}

// Reference types (shared pointers): the action changes the read object in place, which
// is then written back. Value types: the function's result is written.
template <typename U>
void Modify(Persisted<std::shared_ptr<U>>& persisted, const std::function<void(const std::shared_ptr<U>&)>& action) {
    const std::shared_ptr<U> value = persisted.Get();
    action(value);
    persisted.Update(value);
}
template <typename T, typename F>
    requires std::is_invocable_r_v<T, F, T>
void Modify(Persisted<T>& persisted, F&& function) {
    persisted.Update(std::forward<F>(function)(persisted.Get()));
}

}  // namespace Vesk::Shared::Common
