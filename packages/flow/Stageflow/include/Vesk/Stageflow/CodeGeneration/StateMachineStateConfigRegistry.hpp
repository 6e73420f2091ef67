#pragma once
// Pushing a state's configuration into its logic. A class with a ClassConfigRegistry
// (generated code would fill it) gets its entries' assigners called; any other class goes
// through the configuration properties it declared (StateConfigProperties).
#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Vesk/Stageflow/Core/State.hpp"

namespace Vesk::Stageflow {

struct ClassConfigEntry {
    std::string Name;                                          // the configuration key
    std::function<void(IStateLogic&, const std::any&)> Assigner;
    std::any Default;
};

class ClassConfigRegistry {
public:
    void AddConfigEntry(ClassConfigEntry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<ClassConfigEntry>& Entries() const noexcept { return entries_; }

private:
    std::vector<ClassConfigEntry> entries_;
};

class StateMachineStateConfigRegistry {
public:
    // The registry for the logic class's exact type.
    static void Register(std::type_index logicType, ClassConfigRegistry registry);

    // Assigns the table's values into the target (see the header comment): registry
    // entries take the table's value or their default and skip a none; declared
    // properties take a matching value, a converted text, or their default text converted.
    static void AssignStateConfig(const std::map<std::string, State::StateConfigItem>& table, IStateLogic& target);

    static void ResetForTests();

protected:
    static std::unordered_map<std::type_index, ClassConfigRegistry>& ConfigRegistry();
};

}  // namespace Vesk::Stageflow
