/*
 * Keeps a process-wide table of type descriptors and runs reflected members on untyped objects. A
 * member call first turns the owner's pointer into a pointer to the member's declaring type by
 * walking up the base chain, then hands it to the stored callable. Static members get a null
 * pointer and need no owner.
 */
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

#include <map>

namespace Vesk::VeskConsole {

namespace {

// A function-local static is built on first use, so types can register during static
// initialisation in any order.
std::map<std::type_index, std::shared_ptr<TypeDescriptor>>& Table() {
    static std::map<std::type_index, std::shared_ptr<TypeDescriptor>> table;
    return table;
}

// The pointer as an object of the member's declaring type.
void* SelfFor(const MemberInfo& member, const ObjectRef& owner) {
    if (member.isStatic) {
        return nullptr;
    }
    if (!owner || owner.type == nullptr) {
        throw Runtime::NullReferenceException("Non-static member requires a target.");
    }
    return owner.type->CastTo(owner.pointer, member.declaringType);
}

}  // namespace

std::any MethodInfo::Invoke(const ObjectRef& owner, std::span<const std::any> args) const {
    return invoke(SelfFor(*this, owner), args);
}

std::any ValueMemberInfo::GetValue(const ObjectRef& owner) const { return get(SelfFor(*this, owner)); }

void ValueMemberInfo::SetValue(const ObjectRef& owner, const std::any& value) const {
    // A member without a setter is read-only; this is checked before the owner is resolved.
    if (!set) {
        throw Runtime::ArgumentException("Property set method not found.", name);
    }
    set(SelfFor(*this, owner), value);
}

bool TypeDescriptor::IsSameOrDerivedFrom(const TypeDescriptor* other) const noexcept {
    for (const TypeDescriptor* type = this; type != nullptr; type = type->base_) {
        if (type == other) {
            return true;
        }
    }
    return false;
}

// Converts one base step at a time, since a base subobject may sit at a different address from the
// derived object. The comparison comes before the step, so the pointer returned already belongs to
// the target.
void* TypeDescriptor::CastTo(void* self, const TypeDescriptor* target) const {
    void* pointer = self;
    for (const TypeDescriptor* type = this; type != nullptr; type = type->base_) {
        if (type == target) {
            return pointer;
        }
        if (type->toBase_ != nullptr) {
            pointer = type->toBase_(pointer);
        }
    }
    throw Runtime::InvalidCastException("Object of type '" + name_ + "' does not derive from '" +
                                        (target != nullptr ? target->Name() : std::string("null")) + "'.");
}

const TypeDescriptor* ConsoleTypes::Find(std::type_index type) {
    const auto entry = Table().find(type);
    return entry == Table().end() ? nullptr : entry->second.get();
}

void ConsoleTypes::ResetForTests() { Table().clear(); }

// Storing a type again replaces its descriptor. References and raw pointers to the old one,
// including those held by derived descriptors, dangle once its last shared owner is gone.
const TypeDescriptor& ConsoleTypes::Store(std::shared_ptr<TypeDescriptor> descriptor) {
    std::shared_ptr<TypeDescriptor>& slot = Table()[descriptor->Type()];
    slot = std::move(descriptor);
    return *slot;
}

}  // namespace Vesk::VeskConsole
