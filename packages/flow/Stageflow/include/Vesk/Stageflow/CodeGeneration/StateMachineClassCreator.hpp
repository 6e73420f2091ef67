#pragma once
// Creates plain logic classes by name: a registered creator first (names compared
// exactly), then the classes registered with StateMachineTypes (letter case ignored).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Vesk/Stageflow/Core/IStateLogic.hpp"

namespace Vesk::Stageflow {

class StateMachineClassCreator {
public:
    using Creator = std::function<std::shared_ptr<IStateLogic>()>;

    // Stores the creator under the name, replacing an earlier one.
    static void RegisterCreator(const std::string& className, Creator creator);

    // A blank name: the error "Invalid class name" and none. A registered creator: what it
    // returns. Otherwise the registered class of that name in any letter case, constructed
    // (a class that cannot be constructed throws), given when it is a logic, none when it
    // is not. A name that neither knows: an error naming it, and none.
    static std::shared_ptr<IStateLogic> CreateClassInstance(std::string_view className);

    static void ResetForTests();

protected:
    static std::map<std::string, Creator, std::less<>>& ClassCreators();
};

}  // namespace Vesk::Stageflow
