#pragma once
// Settings by type out of one schema object that holds nested settings objects.
//
// C++ has no reflection over fields, so a schema lists its nested settings: its fields
// first, then its properties, each with the interfaces its object is also found under.
//
//   SettingsSchema schema("GameSchema");
//   schema.AddField<AudioSettings, IVolumeSettings>("Audio", audio);
//   SchemaSettingsProvider provider(schema);
//   auto volumes = provider.GetSettings<std::shared_ptr<IVolumeSettings>>();
//
// A nested object that is null fails construction with NullReferenceException
// "Nested settings is null for <Schema>.<name>."; a type (or interface) reached twice is
// a DuplicateKeyException; asking for a type not held is an ArgumentOutOfRangeException
// for "T", "Cannot find fields of type<Type> in <Schema>".
#include <any>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/AppContext/ISettingsProvider.hpp"
#include "Vesk/Shared/Common/Utilities/RunTimeTypeName.hpp"

namespace Vesk::Shared::Common::SettingsProviderNs {

class SettingsSchema {
public:
    struct Nested {
        std::string name;
        bool isNull = false;
        // The object as each type it is found under (its own, then its interfaces).
        std::vector<std::pair<const std::type_info*, std::any>> asTypes;
    };

    explicit SettingsSchema(std::string shortTypeName) : shortTypeName_(std::move(shortTypeName)) {}

    template <typename T, typename... Interfaces>
    SettingsSchema& AddField(std::string name, std::shared_ptr<T> value) {
        fields_.push_back(Describe<T, Interfaces...>(std::move(name), std::move(value)));
        return *this;
    }
    template <typename T, typename... Interfaces>
    SettingsSchema& AddProperty(std::string name, std::shared_ptr<T> value) {
        properties_.push_back(Describe<T, Interfaces...>(std::move(name), std::move(value)));
        return *this;
    }

    const std::string& ShortTypeName() const noexcept { return shortTypeName_; }
    const std::vector<Nested>& Fields() const noexcept { return fields_; }
    const std::vector<Nested>& Properties() const noexcept { return properties_; }

private:
    template <typename T, typename... Interfaces>
    static Nested Describe(std::string name, std::shared_ptr<T> value) {
        Nested nested{std::move(name), value == nullptr, {}};
        if (value) {
            RememberTypeName<std::shared_ptr<T>>();
            nested.asTypes.emplace_back(&typeid(std::shared_ptr<T>), std::any(value));
            (RememberTypeName<std::shared_ptr<Interfaces>>(), ...);
            (nested.asTypes.emplace_back(&typeid(std::shared_ptr<Interfaces>),
                                         std::any(std::static_pointer_cast<Interfaces>(value))),
             ...);
        }
        return nested;
    }

    std::string shortTypeName_;
    std::vector<Nested> fields_;
    std::vector<Nested> properties_;
};

// Filled once, in its constructor.
class SettingsCache {
public:
    explicit SettingsCache(const SettingsSchema& schema);
    const std::any& Get(const std::type_info& type) const;

private:
    void Add(const SettingsSchema::Nested& nested);

    std::string schemaName_;
    std::unordered_map<std::type_index, std::any> nestedSettings_;
};

class SchemaSettingsProvider final : public ISettingsProvider {
public:
    explicit SchemaSettingsProvider(const SettingsSchema& schema) : cache_(schema) {}
    std::any GetSettingsOfType(const std::type_info& type) override { return cache_.Get(type); }

private:
    SettingsCache cache_;
};

}  // namespace Vesk::Shared::Common::SettingsProviderNs
