#pragma once
// Reflection stand-ins the editor half reads: field and method descriptions registered
// by hand, the attributes attached to them, and property paths of stored objects
// ("list.Array.data[3].inner").
#include <Engine/GameObject.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Mirel/Attributes/MirelAttribute.hpp"

namespace Mirel::Utils {

// A field's declared type and, when it is a list or dictionary, its element or value type.
struct FieldType {
    const std::type_info* declared = nullptr;
    const std::type_info* listElement = nullptr;
    const std::type_info* dictionaryValue = nullptr;

    template <typename T>
    static FieldType Of();
};

namespace Detail {
template <typename T>
struct Containers {
    static constexpr const std::type_info* list = nullptr;
    static constexpr const std::type_info* dictionaryValue = nullptr;
};
template <typename E, typename A>
struct Containers<std::vector<E, A>> {
    static inline const std::type_info* list = &typeid(E);
    static constexpr const std::type_info* dictionaryValue = nullptr;
};
template <typename K, typename V, typename C, typename A>
struct Containers<std::map<K, V, C, A>> {
    static constexpr const std::type_info* list = nullptr;
    static inline const std::type_info* dictionaryValue = &typeid(V);
};
template <typename K, typename V, typename H, typename E, typename A>
struct Containers<std::unordered_map<K, V, H, E, A>> {
    static constexpr const std::type_info* list = nullptr;
    static inline const std::type_info* dictionaryValue = &typeid(V);
};
}  // namespace Detail

template <typename T>
FieldType FieldType::Of() {
    return {&typeid(T), Detail::Containers<T>::list, Detail::Containers<T>::dictionaryValue};
}

// The engine's tooltip attribute.
class TooltipAttribute final : public Attribute {
public:
    explicit TooltipAttribute(std::optional<std::string> text) : tooltip(std::move(text)) {}
    const std::optional<std::string> tooltip;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    // Declared on the field itself, in declaration order.
    std::vector<std::shared_ptr<const Attribute>> attributes;
};

struct MethodInfo {
    std::string name;
    const std::type_info* returnType = nullptr;
    std::vector<const std::type_info*> parameterTypes;
};

namespace FieldInfoExtensions {
// The list's element type, else the dictionary's value type, else the declared type.
const std::type_info& GetFieldType(const FieldInfo& field);
// The tooltip's text; "" without one or when its text is none.
std::string GetTooltip(const FieldInfo& field);
// The first attribute of type T declared on the field.
template <typename T>
bool TryGetAttribute(const FieldInfo& field, std::shared_ptr<const T>& attribute) {
    for (const std::shared_ptr<const Attribute>& candidate : field.attributes) {
        if (auto typed = std::dynamic_pointer_cast<const T>(candidate)) {
            attribute = std::move(typed);
            return true;
        }
    }
    attribute.reset();
    return false;
}
}  // namespace FieldInfoExtensions

namespace MethodInfoExtensions {
// A null type matches any parameter; returnType null skips the return check.
bool HasSignature(const MethodInfo& method, const std::type_info* returnType,
                  const std::vector<const std::type_info*>& parameterTypes);
bool HasParameters(const MethodInfo& method, const std::vector<const std::type_info*>& parameterTypes);
}  // namespace MethodInfoExtensions

struct InvalidDecorators {
    Engine::GameObject* SceneObject = nullptr;
    const std::type_info* Type = nullptr;
    std::string Field;
};

// The rules are evaluated by the editor half; at run time the lists are empty.
namespace RuntimeUtils {
std::vector<InvalidDecorators> FindInvalidRequiredAttributeForObject(Engine::GameObject* sceneObject, bool includeChildren);
std::vector<InvalidDecorators> FindInvalidRequiredAttributes();
}  // namespace RuntimeUtils

// Indexes out of property paths. Text between the brackets that is no integer is a
// FormatException; -1 when a bracket is missing.
namespace SerializedPropertyRuntimeUtils {
// Between the last "[" and the last "]".
std::int32_t GetArrayIndex(std::string_view propertyPath);
// After dropping as many characters as the parent path has: between the first "[" and
// the first "]".
std::int32_t GetArrayIndexFromParent(std::string_view propertyPath, std::string_view propertyParentPath);
}  // namespace SerializedPropertyRuntimeUtils

}  // namespace Mirel::Utils
