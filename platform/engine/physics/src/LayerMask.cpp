/*
 * Holds one process-wide table of layer names and translates between names, layer numbers and bit
 * masks. Lookups by name or number report a miss through their return value, while SetLayerName
 * throws on a bad number.
 */
#include "Engine/LayerMask.hpp"

#include <array>

#include <Runtime/Exceptions.hpp>

namespace Engine {

namespace {

std::array<std::string, LayerMask::LayerCount>& Names() {
    static std::array<std::string, LayerMask::LayerCount> names = [] {
        std::array<std::string, LayerMask::LayerCount> initial;
        initial[0] = "Default";
        return initial;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names();
    // If two layers share a name, the lower number wins.
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (names[static_cast<std::size_t>(layer)] == name) {
            return layer;
        }
    }
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= LayerCount) {
        return empty;
    }
    return Names()[static_cast<std::size_t>(layer)];
}

std::int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Built unsigned because layer 31 lands on the sign bit. Layers 0 and 3 give 1 + 8 = 9;
    // unknown names add nothing.
    std::uint32_t mask = 0;
    for (const std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            mask |= 1u << layer;
        }
    }
    return static_cast<std::int32_t>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) {
        throw Runtime::ArgumentOutOfRangeException("Layer index must be between 0 and 31.", "layer");
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetNames() {
    auto& names = Names();
    for (std::string& name : names) {
        name.clear();
    }
    names[0] = "Default";
}

}  // namespace Engine
