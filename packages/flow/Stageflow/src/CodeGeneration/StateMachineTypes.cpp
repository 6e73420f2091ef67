#include "Vesk/Stageflow/CodeGeneration/StateMachineTypes.hpp"

#include <vector>

#include "Vesk/Stageflow/Utility/FlowTypes.hpp"

namespace Vesk::Stageflow {

namespace {

struct Registered {
    std::vector<StateMachineTypes::Entry> entries;
    std::size_t atStartup = 0;  // entries made by static registration before the first reset
    bool sealed = false;
};

Registered& Table() {
    static Registered table;
    return table;
}

}  // namespace

void StateMachineTypes::Add(Entry entry) {
    Registered& table = Table();
    table.entries.push_back(std::move(entry));
    if (!table.sealed) {
        table.atStartup = table.entries.size();
    }
}

const StateMachineTypes::Entry* StateMachineTypes::FindIgnoreCase(const std::string_view name) {
    for (const Entry& entry : Table().entries) {
        if (FlowTypes::EqualsIgnoreCase(entry.fullName, name)) {
            return &entry;
        }
    }
    return nullptr;
}

void StateMachineTypes::ResetForTests() {
    // Classes registered when the program started are part of the program; keep them.
    Registered& table = Table();
    table.sealed = true;
    table.entries.resize(table.atStartup);
}

}  // namespace Vesk::Stageflow
