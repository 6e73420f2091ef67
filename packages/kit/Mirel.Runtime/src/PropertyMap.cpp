#include "Mirel/Variants/PropertyMap.hpp"

#include <Runtime/Exceptions.hpp>
#include <Runtime/Guid.hpp>

#include <algorithm>

#include "Mirel/Utils/RuntimeUtils.hpp"

namespace Mirel::Variants {

namespace {

constexpr std::string_view ArrayData = ".Array.data";

// The path itself or a path inside it ("path." followed by more). A sibling whose name
// merely begins with the same text ("list.Array.data[1" and "[10]") is not inside.
bool IsSameOrInside(const std::string_view path, const std::string_view property) {
    return path.starts_with(property) && (path.size() == property.size() || path[property.size()] == '.');
}

bool IsInside(const std::string_view path, const std::string_view property) {
    return path.size() > property.size() && path.starts_with(property) && path[property.size()] == '.';
}

}  // namespace

bool PropertyMap::ContainsProperty(const std::string_view property) const {
    return std::any_of(Properties.begin(), Properties.end(), [&](const Property& p) { return p.Path == property; });
}

std::string PropertyMap::AddProperty(const std::string& property, const std::string& parentProperty,
                                     const std::string& guid) {
    if (!guid.empty()) {
        for (const Property& existing : Properties) {
            if (existing.Id == guid) {
                return existing.Id;
            }
        }
    }
    for (const Property& existing : Properties) {
        if (existing.Path == property) {
            return existing.Id;
        }
    }
    Property added{property, parentProperty, guid.empty() ? Runtime::Guid::NewGuid().ToString() : guid, false};
    std::string id = added.Id;
    Properties.push_back(std::move(added));
    std::stable_sort(Properties.begin(), Properties.end(),
                     [](const Property& a, const Property& b) { return a.Path < b.Path; });
    return id;
}

bool PropertyMap::RemoveProperty(const std::string& property) {
    const std::size_t before = Properties.size();
    std::erase_if(Properties, [&](const Property& p) { return IsSameOrInside(p.Path, property); });
    return Properties.size() != before;
}

bool PropertyMap::GetProperty(const std::string& guid, std::optional<Property>& property) const {
    for (const Property& existing : Properties) {
        if (existing.Id == guid) {
            property = existing;
            return true;
        }
    }
    property.reset();
    return false;
}

bool PropertyMap::GetId(const std::string& property, std::string& guid) const {
    guid.clear();
    for (const Property& existing : Properties) {
        if (existing.Path == property) {
            guid = existing.Id;
            break;
        }
    }
    return !guid.empty();
}

std::string PropertyMap::ChangeIndexFromParent(const std::string_view propertyName, const std::string_view propertyParent,
                                               const std::int32_t newIndex) {
    const std::string_view rest = propertyName.substr(std::min(propertyParent.size(), propertyName.size()));
    const std::size_t close = rest.find(']');
    const std::string_view after = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
    return std::string(propertyParent) + ".Array.data[" + std::to_string(newIndex) + "]" + std::string(after);
}

std::string PropertyMap::ExtractPropertyParent(const std::string_view property) {
    const std::size_t open = property.rfind('[');
    if (open == std::string_view::npos || open < ArrayData.size()) {
        throw Runtime::ArgumentException("\"" + std::string(property) + "\" is not the path of a list element.",
                                         "property");
    }
    return std::string(property.substr(0, open - ArrayData.size()));
}

// The deleted element's own entries go (the element and what lies inside it, not a
// sibling such as element 10 when 1 is deleted), and every later element's entries move
// one index down. The index read and the index rewritten are both the element's index
// under the parent list, also for entries of lists nested inside the elements.
void PropertyMap::DeleteAndRemap(const std::string& guid, const std::string& propertyName) {
    const bool known = std::any_of(Properties.begin(), Properties.end(), [&](const Property& p) { return p.Id == guid; });
    if (!known) {
        return;
    }
    const std::int32_t indexToDelete = Utils::SerializedPropertyRuntimeUtils::GetArrayIndex(propertyName);
    const std::string parent = ExtractPropertyParent(propertyName);
    std::erase_if(Properties, [&](const Property& p) { return IsSameOrInside(p.Path, propertyName); });
    const std::string elementPrefix = parent + ".Array.data[";
    for (Property& entry : Properties) {
        if (!entry.Path.starts_with(elementPrefix)) {
            continue;
        }
        // The index compared is the path's last bracket pair (an entry of a list nested in
        // an element compares its own index); the rename rewrites the element's index.
        const std::int32_t index = Utils::SerializedPropertyRuntimeUtils::GetArrayIndex(entry.Path);
        if (index > indexToDelete) {
            entry.Path = ChangeIndexFromParent(entry.Path, parent, index - 1);
        }
    }
}

bool PropertyMap::IsOverridden(const std::string& guid) const {
    for (const Property& existing : Properties) {
        if (existing.Id == guid) {
            return existing.Overridden;
        }
    }
    return false;
}

void PropertyMap::SetOverridden(const std::string& guid, const bool overridden) {
    for (Property& existing : Properties) {
        if (existing.Id == guid) {
            existing.Overridden = overridden;
            return;
        }
    }
}

bool PropertyMap::HasAnyOverridenChild(const std::string& propertyName) const {
    return std::any_of(Properties.begin(), Properties.end(),
                       [&](const Property& p) { return p.Overridden && IsInside(p.Path, propertyName); });
}

bool PropertyMap::IsPropertyContainer(const std::string& propertyName) const {
    return std::any_of(Properties.begin(), Properties.end(), [&](const Property& p) { return IsInside(p.Path, propertyName); });
}

}  // namespace Mirel::Variants
