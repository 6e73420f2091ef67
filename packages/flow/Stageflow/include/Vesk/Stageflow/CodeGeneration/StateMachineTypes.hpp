#pragma once
// The classes a flow may construct by name: the stand-in for looking a class up among the
// loaded code. Only registered classes can be made; a name nobody registered makes
// nothing.
//
//   STAGEFLOW_REGISTER_CLASS(Game::MenuLogic, "Game.MenuLogic");
//
// Classes that are no logic may be registered too (a lookup that finds one gives no logic).
#include <Runtime/Exceptions.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vesk::Stageflow {

class IStateLogic;

class StateMachineTypes {
public:
    struct Entry {
        std::string fullName;
        // Constructs the class; throws when it cannot be constructed.
        std::function<std::shared_ptr<void>()> construct;
        // The new object as a logic, or nullptr when the class is no logic.
        std::function<std::shared_ptr<IStateLogic>(const std::shared_ptr<void>&)> asLogic;
    };

    template <typename T>
    static void Register(std::string fullName) {
        Entry entry;
        entry.fullName = std::move(fullName);
        entry.construct = [name = entry.fullName]() -> std::shared_ptr<void> {
            if constexpr (std::is_abstract_v<T>) {
                throw Runtime::InvalidOperationException("Cannot create an instance of the abstract class '" + name +
                                                         "'.");
            } else if constexpr (!std::is_default_constructible_v<T>) {
                throw Runtime::InvalidOperationException("No parameterless constructor defined for '" + name + "'.");
            } else {
                return std::make_shared<T>();
            }
        };
        entry.asLogic = [](const std::shared_ptr<void>& made) -> std::shared_ptr<IStateLogic> {
            if constexpr (std::is_base_of_v<IStateLogic, T>) {
                return std::shared_ptr<IStateLogic>(std::static_pointer_cast<T>(made));
            } else {
                (void)made;
                return nullptr;
            }
        };
        Add(std::move(entry));
    }

    // The first registered class whose full name equals the text, letter case ignored.
    static const Entry* FindIgnoreCase(std::string_view name);

    static void Add(Entry entry);
    static void ResetForTests();
};

}  // namespace Vesk::Stageflow

#define STAGEFLOW_DETAIL_CONCAT2(a, b) a##b
#define STAGEFLOW_DETAIL_CONCAT(a, b) STAGEFLOW_DETAIL_CONCAT2(a, b)
// Registers a class under its full name when the program starts. Use at namespace scope.
#define STAGEFLOW_REGISTER_CLASS(Type, FullName)                                                     \
    static const bool STAGEFLOW_DETAIL_CONCAT(stageflowRegistered_, __LINE__) = [] {                 \
        ::Vesk::Stageflow::StateMachineTypes::Register<Type>(FullName);                              \
        return true;                                                                                 \
    }()
