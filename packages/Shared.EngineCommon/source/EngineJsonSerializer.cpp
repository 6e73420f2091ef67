/*
 * Turns ordered_json, which keeps object keys in insertion order, into text and back; malformed
 * text makes parse throw, and the exception reaches the caller.
 */
#include "Vesk/Shared/EngineCommon/Json/EngineJsonSerializer.hpp"

namespace Vesk::Shared::EngineCommon::Json {

std::string EngineJsonSerializer::Serialize(const nlohmann::ordered_json& objectToSerialize) const {
    return objectToSerialize.dump(prettyPrint ? 4 : -1);
}

nlohmann::ordered_json EngineJsonSerializer::Deserialize(std::string_view json) const {
    return nlohmann::ordered_json::parse(json);
}

}  // namespace Vesk::Shared::EngineCommon::Json
