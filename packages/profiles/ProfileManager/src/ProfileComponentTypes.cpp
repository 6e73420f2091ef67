#include "Vesk/Performance/ProfileComponentTypes.hpp"

#include <algorithm>

namespace Vesk::Performance {

namespace {
std::vector<ProfileComponentType>& Types() {
    static std::vector<ProfileComponentType> types;
    return types;
}
}  // namespace

const std::vector<ProfileComponentType>& ProfileComponentTypes::All() { return Types(); }

const ProfileComponentType* ProfileComponentTypes::Find(const std::type_index type) {
    for (const ProfileComponentType& entry : Types()) {
        if (entry.type == type) {
            return &entry;
        }
    }
    return nullptr;
}

const ProfileComponentType* ProfileComponentTypes::FindByName(const std::string_view name) {
    for (const ProfileComponentType& entry : Types()) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

void ProfileComponentTypes::Add(ProfileComponentType type) {
    if (Find(type.type) == nullptr) {
        Types().push_back(std::move(type));
    }
}

}  // namespace Vesk::Performance
