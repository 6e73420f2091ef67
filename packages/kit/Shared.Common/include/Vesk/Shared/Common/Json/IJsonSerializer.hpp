#pragma once
// A JSON serializer behind an interface. Implementations turn JSON values into text
// and back; the typed forms convert through nlohmann's to_json/from_json of T.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "Vesk/Shared/Common/Guards/Guard.hpp"

namespace Vesk::Shared::Common::Json {

class IJsonSerializer {
public:
    virtual ~IJsonSerializer() = default;

    virtual std::string Serialize(const nlohmann::ordered_json& objectToSerialize) const = 0;
    virtual nlohmann::ordered_json Deserialize(std::string_view json) const = 0;

    template <typename T>
    std::string Serialize(const T& objToSerialize) const {
        return Serialize(nlohmann::ordered_json(objToSerialize));
    }

    template <typename T>
    T Deserialize(std::string_view json) const {
        return Deserialize(json).template get<T>();
    }

    // Overwrites existingObject from the text and returns it.
    template <typename T>
    T& DeserializeInto(std::string_view json, T* existingObject) const {
        Guard::Against.Null(existingObject, "existingObject");
        Deserialize(json).get_to(*existingObject);
        return *existingObject;
    }
};

}  // namespace Vesk::Shared::Common::Json
