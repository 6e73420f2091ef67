#pragma once
// Physics layers: 32 of them, each object on one (GameObject::layer), and masks that
// select a set of layers for queries and collisions. Layer 0 is named "Default"; the
// game names the others at start-up (SetLayerName), as its project settings would.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

struct LayerMask {
    static constexpr int LayerCount = 32;
    static constexpr std::int32_t AllLayers = -1;

    std::int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::int32_t mask) : value(mask) {}
    constexpr operator std::int32_t() const { return value; }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < LayerCount && ((static_cast<std::uint32_t>(value) >> layer) & 1u) != 0;
    }

    // The layer of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer; "" for an unnamed layer or one out of range.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static std::int32_t GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static std::int32_t GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }

    // Names a layer (0 to 31); throws ArgumentOutOfRangeException otherwise.
    static void SetLayerName(int layer, std::string name);
    // Back to the defaults: only layer 0 named.
    static void ResetNames();
};

}  // namespace Engine
