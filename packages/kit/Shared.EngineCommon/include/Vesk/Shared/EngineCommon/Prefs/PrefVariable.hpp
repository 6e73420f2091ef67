#pragma once
// Variables that bind one stored-settings key to one typed value, in the given store or
// (none given) NStoredPrefs::Instance().
//
//   BoolPrefVariable muted("Muted");
//   if (!muted.Value()) { muted.SetValue(false); }
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/Shared/EngineCommon/Prefs/IStoredPrefs.hpp"

namespace Vesk::Shared::EngineCommon {

class IPerfVariable {
public:
    virtual ~IPerfVariable() = default;
    // Deletes the key.
    virtual void Clear() = 0;
    // Whether the store holds the key.
    virtual bool HasValue() const = 0;
};

template <typename T>
// IPerfVariable<T> of the design: the typed value.
class IPerfVariableOf : public virtual IPerfVariable {
public:
    using ValueType = T;
    virtual T Value() const = 0;
    virtual void SetValue(const T& value) = 0;
};

class PrefVariable : public virtual IPerfVariable {
public:
    PrefVariable(std::string key, std::shared_ptr<IStoredPrefs> prefs = nullptr)
        : key_(std::move(key)), storedPrefs_(std::move(prefs)) {}

    const std::string& Key() const noexcept { return key_; }
    const std::shared_ptr<IStoredPrefs>& StoredPrefs() const noexcept { return storedPrefs_; }
    void SetStoredPrefs(std::shared_ptr<IStoredPrefs> prefs) { storedPrefs_ = std::move(prefs); }

    void Clear() override { Prefs().DeleteKey(key_); }
    bool HasValue() const override { return Prefs().HasKey(key_); }

protected:
    IStoredPrefs& Prefs() const { return storedPrefs_ ? *storedPrefs_ : *NStoredPrefs::Instance(); }

private:
    std::string key_;
    std::shared_ptr<IStoredPrefs> storedPrefs_;
};

// Writing no value deletes the key.
class BoolPrefVariable final : public PrefVariable, public IPerfVariableOf<std::optional<bool>> {
public:
    using PrefVariable::PrefVariable;
    std::optional<bool> Value() const override { return StoredPrefExtensions::GetBool(Prefs(), Key()); }
    void SetValue(const std::optional<bool>& value) override { StoredPrefExtensions::SetBool(Prefs(), Key(), value); }
};

class IntPrefVariable final : public PrefVariable, public IPerfVariableOf<std::optional<int>> {
public:
    using PrefVariable::PrefVariable;
    std::optional<int> Value() const override { return Prefs().GetInt(Key()); }
    void SetValue(const std::optional<int>& value) override { Prefs().SetInt(Key(), value); }
};

// An absent key reads as empty text (HasValue tells the two apart); none deletes it.
class StringPrefVariable final : public PrefVariable, public IPerfVariableOf<std::optional<std::string>> {
public:
    using PrefVariable::PrefVariable;
    std::optional<std::string> Value() const override { return Prefs().GetString(Key()); }
    void SetValue(const std::optional<std::string>& value) override { Prefs().SetString(Key(), value); }
};

class DateTimePrefVariable final : public PrefVariable, public IPerfVariableOf<std::optional<Runtime::DateTime>> {
public:
    using PrefVariable::PrefVariable;
    std::optional<Runtime::DateTime> Value() const override { return StoredPrefExtensions::GetDateTime(Prefs(), Key()); }
    void SetValue(const std::optional<Runtime::DateTime>& value) override {
        StoredPrefExtensions::SetDateTime(Prefs(), Key(), value);
    }
};

// The stored value when there is one; otherwise the initial value (the function is
// called only then), stored and returned.
template <typename T>
T GetValueOrInitWith(IPerfVariableOf<std::optional<T>>& variable, const std::function<T()>& makeInitial) {
    if (std::optional<T> stored = variable.Value()) {
        return *stored;
    }
    T initial = makeInitial();
    variable.SetValue(initial);
    return initial;
}
template <typename T>
T GetValueOrInitWith(IPerfVariableOf<std::optional<T>>& variable, const T& initial) {
    return GetValueOrInitWith<T>(variable, std::function<T()>([&initial] { return initial; }));
}

}  // namespace Vesk::Shared::EngineCommon
