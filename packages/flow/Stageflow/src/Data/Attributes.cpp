/*
 * Keeps a registry of config properties per logic type, filled by Declare and read by Of, and
 * converts field binding pairs to and from "key,value" texts.
 */
#include "Vesk/Stageflow/Data/Attributes.hpp"

#include <unordered_map>

namespace Vesk::Stageflow {

namespace {

std::unordered_map<std::type_index, std::vector<StateConfigProperty>>& Properties() {
    // Created on first use, so Declare also works while other static objects are being
    // initialised.
    static std::unordered_map<std::type_index, std::vector<StateConfigProperty>> properties;
    return properties;
}

}  // namespace

const std::vector<StateConfigProperty>* StateConfigProperties::Of(const std::type_index logicType) {
    const auto& properties = Properties();
    const auto found = properties.find(logicType);
    // Null means nothing was declared for the type. The vector's address survives later
    // declarations, but its elements may move when the same type gains another property.
    return found == properties.end() ? nullptr : &found->second;
}

void StateConfigProperties::Declare(const std::type_index logicType, StateConfigProperty property) {
    Properties()[logicType].push_back(std::move(property));
}

std::vector<std::string> StageflowBindableAttribute::FieldBindingPairs() const {
    std::vector<std::string> texts;
    texts.reserve(pairs_.size());
    for (const auto& [key, value] : pairs_) {
        texts.push_back(key + "," + value);
    }
    return texts;
}

void StageflowBindableAttribute::SetFieldBindingPairs(const std::vector<std::string>& texts) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& text : texts) {
        const std::size_t comma = text.find(',');
        // Exactly one comma is required: "a,b" gives a and b, "a," gives a and an empty value,
        // while "ab" and "a,b,c" are skipped. Keys or values that contain a comma therefore do not
        // survive a round trip through texts.
        if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) {
            continue;
        }
        pairs.emplace_back(text.substr(0, comma), text.substr(comma + 1));
    }
    pairs_ = std::move(pairs);
}

}  // namespace Vesk::Stageflow
