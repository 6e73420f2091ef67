#include "Vesk/Shared/EngineCommon/Json/EngineJsonSerializer.hpp"

#include <Runtime/ReaderLimits.hpp>

namespace Vesk::Shared::EngineCommon::Json {

std::string EngineJsonSerializer::Serialize(const nlohmann::ordered_json& objectToSerialize) const {
    return objectToSerialize.dump(prettyPrint ? 4 : -1);
}

nlohmann::ordered_json EngineJsonSerializer::Deserialize(std::string_view json) const {
    // The text is outside data: refused before parsing when it nests too deep (writing
    // such a value back would overflow the stack) or holds a NUL byte.
    Runtime::CheckJsonText(json, Runtime::kMaxJsonDepth, "The JSON text");
    return nlohmann::ordered_json::parse(json.begin(), json.end());
}

}  // namespace Vesk::Shared::EngineCommon::Json
