/*
 * Expands an index sequence over the module types at compile time into two arrays, so that the two
 * lookups below only have to index them by type and never walk a list or allocate.
 */
#include "Vesk/RUVOInitializer/Instantiation/ModuleType.hpp"

#include <array>
#include <cstddef>
#include <utility>

#include "ModuleClasses.hpp"

namespace Vesk::RUVOInitializer {

namespace {

// Each type's class name and dependency list are its binding's descriptor's.
constexpr auto Names = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<std::string_view, ModuleTypeCount>{
        ModuleClassOf<static_cast<ModuleType>(I)>::Descriptor::ModuleName...};
}(std::make_index_sequence<ModuleTypeCount>{});

constexpr auto Dependencies = []<std::size_t... I>(std::index_sequence<I...>) {
    // The spans copy nothing: they view the descriptors' own arrays, which therefore need static
    // storage.
    return std::array<std::span<const ModuleType>, ModuleTypeCount>{
        std::span<const ModuleType>(ModuleClassOf<static_cast<ModuleType>(I)>::Descriptor::Dependencies)...};
}(std::make_index_sequence<ModuleTypeCount>{});

}  // namespace

std::string_view ModuleTypeName(const ModuleType type) noexcept { return Names[IndexOf(type)]; }

std::span<const ModuleType> ModuleDependencies(const ModuleType type) noexcept { return Dependencies[IndexOf(type)]; }

}  // namespace Vesk::RUVOInitializer
