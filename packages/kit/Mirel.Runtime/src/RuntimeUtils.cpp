/*
 * Answers questions about reflected fields and methods and pulls array indices out of serialized
 * property paths. The field and method helpers only read the descriptors they are given. The path
 * helpers each choose a bracket pair, then share IndexBetween and ParseIndex, so missing brackets
 * give -1 while bad text between brackets throws.
 */
#include "Mirel/Utils/RuntimeUtils.hpp"

#include <Runtime/Exceptions.hpp>

#include <charconv>

namespace Mirel::Utils {

namespace FieldInfoExtensions {

// For a collection this is the type of what it holds, not of the container; the declared type is
// the fallback and must not be null.
const std::type_info& GetFieldType(const FieldInfo& field) {
    if (field.type.listElement != nullptr) {
        return *field.type.listElement;
    }
    if (field.type.dictionaryValue != nullptr) {
        return *field.type.dictionaryValue;
    }
    return *field.type.declared;
}

std::string GetTooltip(const FieldInfo& field) {
    std::shared_ptr<const TooltipAttribute> tooltip;
    if (TryGetAttribute(field, tooltip) && tooltip->tooltip) {
        return *tooltip->tooltip;
    }
    return "";
}

}  // namespace FieldInfoExtensions

namespace MethodInfoExtensions {

bool HasSignature(const MethodInfo& method, const std::type_info* returnType,
                  const std::vector<const std::type_info*>& parameterTypes) {
    // A null returnType accepts every method; a method without a recorded return type fails any
    // specific request.
    if (returnType != nullptr && (method.returnType == nullptr || *method.returnType != *returnType)) {
        return false;
    }
    return HasParameters(method, parameterTypes);
}

bool HasParameters(const MethodInfo& method, const std::vector<const std::type_info*>& parameterTypes) {
    if (method.parameterTypes.size() != parameterTypes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < parameterTypes.size(); ++i) {
        // A null entry is a wildcard for that position, but still counts towards the number of
        // parameters.
        if (parameterTypes[i] != nullptr && *parameterTypes[i] != *method.parameterTypes[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace MethodInfoExtensions

namespace RuntimeUtils {
std::vector<InvalidDecorators> FindInvalidRequiredAttributeForObject(Engine::GameObject* /*sceneObject*/,
                                                                     bool /*includeChildren*/) {
    return {};
}
std::vector<InvalidDecorators> FindInvalidRequiredAttributes() { return {}; }
}  // namespace RuntimeUtils

namespace SerializedPropertyRuntimeUtils {

namespace {

std::int32_t ParseIndex(const std::string_view text) {
    std::int32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::result_out_of_range) {
        throw Runtime::OverflowException("Value was either too large or too small for an Int32.");
    }
    // Requiring the parse to reach the end rejects "3x"; empty text also lands here, as from_chars
    // finds no digits.
    if (error != std::errc() || last != end) {
        throw Runtime::FormatException("Input string was not in a correct format.");
    }
    return value;
}

std::int32_t IndexBetween(const std::string_view path, const std::size_t open, const std::size_t close) {
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return -1;
    }
    // For "items[12]", open is 5 and close is 8, so two characters from position 6 are parsed: 12.
    return ParseIndex(path.substr(open + 1, close - open - 1));
}

}  // namespace

// Searching from the end picks the innermost element: "a[1].b[2]" gives 2.
std::int32_t GetArrayIndex(const std::string_view propertyPath) {
    return IndexBetween(propertyPath, propertyPath.rfind('['), propertyPath.rfind(']'));
}

std::int32_t GetArrayIndexFromParent(const std::string_view propertyPath, const std::string_view propertyParentPath) {
    // Only the parent's length is used, so the caller must pass a true prefix. With parent "a",
    // "a[1].b[2]" leaves "[1].b[2]" and gives 1. A parent as long as the path or longer leaves
    // nothing, hence -1.
    const std::string_view rest =
        propertyPath.substr(propertyParentPath.size() < propertyPath.size() ? propertyParentPath.size() : propertyPath.size());
    return IndexBetween(rest, rest.find('['), rest.find(']'));
}

}  // namespace SerializedPropertyRuntimeUtils

}  // namespace Mirel::Utils
