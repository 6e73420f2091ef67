#pragma once
// IJsonSerializer over nlohmann's conversions (to_json/from_json of the object's
// type), indented with four spaces when prettyPrint is set.
#include "Vesk/Shared/Common/Json/IJsonSerializer.hpp"

namespace Vesk::Shared::EngineCommon::Json {

class EngineJsonSerializer final : public Vesk::Shared::Common::Json::IJsonSerializer {
public:
    explicit EngineJsonSerializer(bool prettyPrint = true) : prettyPrint(prettyPrint) {}

    using IJsonSerializer::Deserialize;
    using IJsonSerializer::Serialize;
    std::string Serialize(const nlohmann::ordered_json& objectToSerialize) const override;
    nlohmann::ordered_json Deserialize(std::string_view json) const override;

private:
    bool prettyPrint;
};

}  // namespace Vesk::Shared::EngineCommon::Json
