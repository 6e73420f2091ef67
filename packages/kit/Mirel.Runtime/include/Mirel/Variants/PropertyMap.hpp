#pragma once
// Variant data assets take their values from another asset of the same type and override
// some of them. PropertyMap is where the editor half keeps the variant's fields: each by
// its property path, with a stable id and an overridden flag.
//
// AddProperty keeps the list sorted by path; DeleteAndRemap (an element of a list field
// deleted) renumbers the later elements' entries and does not sort again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Mirel::Variants {

// The base of data assets that are variants of another.
class DataAssetVariant {
public:
    virtual ~DataAssetVariant() = default;
};

class PropertyMap {
public:
    struct Property {
        std::string Path;
        std::string Parent;
        std::string Id;
        bool Overridden = false;
    };

    std::vector<Property> Properties;

    void ClearMap() { Properties.clear(); }
    bool ContainsProperty(std::string_view property) const;
    // The id of the entry with the guid (when one is given), else of the entry with the
    // path, else of a new entry (the guid, or a new random GUID).
    std::string AddProperty(const std::string& property, const std::string& parentProperty = "",
                            const std::string& guid = "");
    // Removes the path's entry and every entry below it (the path then "."); true when
    // anything was removed.
    bool RemoveProperty(const std::string& property);
    bool GetProperty(const std::string& guid, std::optional<Property>& property) const;
    bool GetId(const std::string& property, std::string& guid) const;
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(Properties.size()); }

    // The path with its element index under parent replaced by newIndex.
    static std::string ChangeIndexFromParent(std::string_view propertyName, std::string_view propertyParent,
                                             std::int32_t newIndex);
    // The path of the list field whose element the path names.
    static std::string ExtractPropertyParent(std::string_view property);

    // Removes the deleted element's entries and moves the entries of the later elements
    // one index down.
    void DeleteAndRemap(const std::string& guid, const std::string& propertyName);

    bool IsOverridden(const std::string& guid) const;
    void SetOverridden(const std::string& guid, bool overridden);
    bool HasAnyOverridenChild(const std::string& propertyName) const;
    bool IsPropertyContainer(const std::string& propertyName) const;
};

}  // namespace Mirel::Variants
