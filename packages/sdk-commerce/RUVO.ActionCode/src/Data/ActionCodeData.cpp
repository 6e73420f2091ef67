/*
 * Turns the library's action code structs into shared C++ objects and gives those objects equality
 * and hashing. Reading goes from an address, through MemoryTransfer, to GetInstanceFromNative,
 * which converts the texts and, for a list, makes one object for each element. Address 0 gives a
 * null pointer, not an empty object.
 */
#include "Vesk/RUVO/ActionCode/Data/ActionCodeData.hpp"

#include <cstddef>
#include <string>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_action_code.h"

namespace Vesk::RUVO::ActionCode::Data {

namespace Marshaling = ModuleApiBase::Marshaling;

// Native memory is read directly as these structs, so a layout change has to stop the build. The
// numbers assume 8-byte pointers: usagesLeft starts at 48 and takes 8 bytes with its padding,
// which makes 56.
static_assert(sizeof(Marshaling_C_API_ActionCodeInfo) == 56);
static_assert(offsetof(Marshaling_C_API_ActionCodeInfo, usagesLeft) == 48);
static_assert(sizeof(Marshaling_C_API_ActionCodeInfoList) == 16);
static_assert(sizeof(ActionCodeModule) == 48);

// Equal infos hash alike only while equality compares at least these fields; hashing a field that
// equality ignores would break that rule.
std::int32_t ActionCodeInfo::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(ActionCodeId);
    hash.Add(Marshaling::RecordHash::Of(CreatorId));
    hash.Add(EntityId);
    hash.Add(ActionCodeType);
    hash.Add(Marshaling::RecordHash::Of(CreationTimestampMs));
    hash.Add(Marshaling::RecordHash::Of(ExpirationTimestampMs));
    hash.Add(UsagesLeft);
    return hash.Value();
}

ActionCodeInfo ActionCodeInfo::MarshalingReader::GetInstanceFromNative(const Marshaling_C_API_ActionCodeInfo& native) {
    using Marshaling::IntPtrExtensions;
    return ActionCodeInfo(IntPtrExtensions::AsString(Marshaling::ToAddress(native.actionCodeId)), native.creatorId,
                          IntPtrExtensions::AsString(Marshaling::ToAddress(native.entityId)),
                          IntPtrExtensions::AsString(Marshaling::ToAddress(native.actionCodeType)),
                          native.creationTimestampMs, native.expirationTimestampMs, native.usagesLeft);
}

std::shared_ptr<ActionCodeInfo> ActionCodeInfo::MarshalingReader::GetInstance(const Marshaling::NativeAddress address) {
    if (address == 0) {
        return nullptr;
    }
    return std::make_shared<ActionCodeInfo>(
        GetInstanceFromNative(Marshaling::MemoryTransfer::Read<Marshaling_C_API_ActionCodeInfo>(address)));
}

// Compares in order, so the same infos in another order are unequal. The first test compares the
// shared pointers, so one shared object or two nulls match at once. Nulls are treated differently
// by side: {null} against {x} throws, while {x} against {null} returns false. Lists of different
// length return false before any of this.
bool operator==(const ActionCodeInfoList& left, const ActionCodeInfoList& right) {
    if (left.ActionCodeInfos.size() != right.ActionCodeInfos.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.ActionCodeInfos.size(); ++i) {
        const auto& a = left.ActionCodeInfos[i];
        const auto& b = right.ActionCodeInfos[i];
        if (a == b) {
            continue;
        }
        if (!a) {
            throw ::Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        if (!b || !(*a == *b)) {
            return false;
        }
    }
    return true;
}

// Can throw, unlike the hash of a single info, because a null entry has nothing to hash.
std::int32_t ActionCodeInfoList::GetHashCode() const {
    Marshaling::RecordHash hash;
    for (const auto& info : ActionCodeInfos) {
        if (!info) {
            throw ::Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        hash.Add(info->GetHashCode());
    }
    return hash.Value();
}

ActionCodeInfoList ActionCodeInfoList::MarshalingReader::GetInstanceFromNative(
    const Marshaling_C_API_ActionCodeInfoList& native) {
    ActionCodeInfoList list;
    // The count is signed, so a negative one is refused before it reaches ReadArray; -1 gives a
    // message with "Length: -1".
    if (native.actionCodeInfosCount < 0) {
        throw ::Runtime::IndexOutOfRangeException("Array actionCodeInfos length is out of range. Length: " +
                                                  std::to_string(native.actionCodeInfosCount) +
                                                  ", max length: 2147483647");
    }
    // The native array holds the structs side by side, not pointers to them, so a list built here
    // has no null entries.
    for (const auto& info : Marshaling::MemoryTransfer::ReadArray<Marshaling_C_API_ActionCodeInfo>(
             Marshaling::ToAddress(native.actionCodeInfos), native.actionCodeInfosCount)) {
        list.ActionCodeInfos.push_back(std::make_shared<ActionCodeInfo>(ActionCodeInfo::MarshalingReader::GetInstanceFromNative(info)));
    }
    return list;
}

std::shared_ptr<ActionCodeInfoList> ActionCodeInfoList::MarshalingReader::GetInstance(const Marshaling::NativeAddress address) {
    if (address == 0) {
        return nullptr;
    }
    return std::make_shared<ActionCodeInfoList>(
        GetInstanceFromNative(Marshaling::MemoryTransfer::Read<Marshaling_C_API_ActionCodeInfoList>(address)));
}

}  // namespace Vesk::RUVO::ActionCode::Data
