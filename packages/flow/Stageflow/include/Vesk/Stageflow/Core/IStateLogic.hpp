#pragma once
// The calls a state makes on its logic, and the handle by which a state holds it.
#include <Engine/Object.hpp>
#include <Engine/Ref.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

namespace Vesk::Stageflow {

class IStateLogicInterface;

class IStateLogic {
public:
    virtual ~IStateLogic() = default;
    // Once the state's loadable has completed and its configuration was pushed in.
    virtual void StateAttached(IStateLogicInterface& owner) = 0;
    // On entering Active, for the first pending input.
    virtual void StateEnter(std::int32_t inputPortIndex) = 0;
    // On entering Active for every pending input (isEntry true); while Active, for
    // every signal received (isEntry false).
    virtual void StateSignalReceived(std::int32_t inputPortIndex, bool isEntry) = 0;
    // Once a frame while Active.
    virtual void StateUpdate() = 0;
    // On leaving Active: the output it leaves through, or none when its parent ended it.
    virtual void StateExit(std::optional<std::int32_t> outputPortIndex) = 0;
};

// A state's logic: either a plain logic object the handle shares ownership of (a class
// created by name), or a component on an engine object, held by handle so that a
// destroyed component reads as no logic at once.
class StateLogicRef {
public:
    StateLogicRef() = default;
    StateLogicRef(std::nullptr_t) {}
    StateLogicRef(std::shared_ptr<IStateLogic> owned) : owned_(std::move(owned)) {}

    // T is an engine object (a component) that implements IStateLogic.
    template <typename T>
        requires(std::is_base_of_v<Engine::Object, T> && std::is_base_of_v<IStateLogic, T>)
    static StateLogicRef FromComponent(T& component) {
        StateLogicRef ref;
        ref.object_ = Engine::Ref<Engine::Object>(static_cast<Engine::Object&>(component));
        ref.objectLogic_ = &component;
        return ref;
    }

    // An engine object and the logic it implements (found by a cast at run time).
    static StateLogicRef FromObject(Engine::Object& object, IStateLogic& logic) {
        StateLogicRef ref;
        ref.object_ = Engine::Ref<Engine::Object>(object);
        ref.objectLogic_ = &logic;
        return ref;
    }

    IStateLogic* Get() const noexcept {
        if (owned_) {
            return owned_.get();
        }
        return object_ ? objectLogic_ : nullptr;
    }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    IStateLogic* operator->() const noexcept { return Get(); }
    bool operator==(const StateLogicRef& other) const noexcept { return Get() == other.Get(); }

    void Reset() noexcept { *this = StateLogicRef(); }

private:
    std::shared_ptr<IStateLogic> owned_;
    Engine::Ref<Engine::Object> object_;
    IStateLogic* objectLogic_ = nullptr;
};

}  // namespace Vesk::Stageflow
