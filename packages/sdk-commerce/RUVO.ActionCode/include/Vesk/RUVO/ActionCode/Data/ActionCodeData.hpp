/*
 * Defines the values that action-code callbacks receive and the readers that build them from C
 * structs. A reader offers two ways in: from a struct reference, giving a value, or from a numeric
 * address, giving a shared pointer that is null for address 0. A list holds shared pointers to
 * records, so copying a list shares its entries instead of duplicating them.
 */
#pragma once
// The action-code module's records, result codes and callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/NativeAddress.hpp"

// Used here by reference only, so the full C layout is not needed and users of this header do not
// pull in the C header.
struct Marshaling_C_API_ActionCodeInfo;
struct Marshaling_C_API_ActionCodeInfoList;

namespace Vesk::RUVO::ActionCode::Data {

using Text = std::optional<std::string>;

// The fixed 32-bit underlying type matches the number the failure functions receive. A value
// outside the list, 9 for instance, can still be held, so a switch over it needs a default branch.
enum class ActionCodeResultCode : std::int32_t {
    RUVO_ACTION_CODE_RESULT_CODE_OK = 0,
    RUVO_ACTION_CODE_RESULT_CODE_NOT_ALLOWED = 1,
    RUVO_ACTION_CODE_RESULT_CODE_INVALID_ACTION_CODE = 2,
    RUVO_ACTION_CODE_RESULT_CODE_INVALID_ACTION = 3,
    RUVO_ACTION_CODE_RESULT_CODE_MAX_TIMES_REACHED = 4,
    RUVO_ACTION_CODE_RESULT_CODE_MAX_USER_CREATION_LIMIT_REACHED = 5,
    RUVO_ACTION_CODE_RESULT_CODE_INTERNAL_ERROR = 6,
    RUVO_ACTION_CODE_RESULT_CODE_UNKNOWN_JSON_RPC_ERROR = 7,
};

// One code's information. Its strings are optional: null equals only null.
struct ActionCodeInfo {
    // Owned text, independent of native memory. Null stands for an absent string and does not
    // equal an empty one.
    Text ActionCodeId;
    std::int64_t CreatorId = 0;
    Text EntityId;
    Text ActionCodeType;
    // Milliseconds need the 64-bit type: a signed 32-bit count would overflow after about 24.8
    // days.
    std::int64_t CreationTimestampMs = 0;
    std::int64_t ExpirationTimestampMs = 0;
    std::int32_t UsagesLeft = 0;

    // Gives null texts and zero numbers, so a default record cannot be told from one the library
    // filled with those same values.
    ActionCodeInfo() = default;
    // Texts are taken by value and moved, so a temporary is not copied. Four parameters are
    // integers that convert silently into each other, which makes their order worth checking at
    // each call.
    ActionCodeInfo(Text actionCodeId, std::int64_t creatorId, Text entityId, Text actionCodeType,
                   std::int64_t creationTimestampMs, std::int64_t expirationTimestampMs, std::int32_t usagesLeft)
        : ActionCodeId(std::move(actionCodeId)), CreatorId(creatorId), EntityId(std::move(entityId)),
          ActionCodeType(std::move(actionCodeType)), CreationTimestampMs(creationTimestampMs),
          ExpirationTimestampMs(expirationTimestampMs), UsagesLeft(usagesLeft) {}

    // Compares the seven fields in turn. A new field joins the comparison by itself, but
    // GetHashCode has to be extended by hand.
    friend bool operator==(const ActionCodeInfo&, const ActionCodeInfo&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct MarshalingReader {
        static ActionCodeInfo GetInstanceFromNative(const Marshaling_C_API_ActionCodeInfo& native);
        // Null for 0.
        static std::shared_ptr<ActionCodeInfo> GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
    };
};

// The player's codes, in the library's order.
struct ActionCodeInfoList {
    // The element type permits null entries, so test each one before use. Changing a record
    // through one list shows in other copies of that list.
    std::vector<std::shared_ptr<ActionCodeInfo>> ActionCodeInfos;

    // A defaulted operator would compare the shared pointers by address, and two lists read
    // separately from the same codes would then be unequal.
    friend bool operator==(const ActionCodeInfoList& left, const ActionCodeInfoList& right);
    // Not noexcept, unlike the record's own hash, so a noexcept caller has to allow for an
    // exception.
    std::int32_t GetHashCode() const;

    struct MarshalingReader {
        // A negative count throws IndexOutOfRangeException "Array actionCodeInfos length is out
        // of range. Length: <n>, max length: 2147483647".
        static ActionCodeInfoList GetInstanceFromNative(const Marshaling_C_API_ActionCodeInfoList& native);
        // Null for 0.
        static std::shared_ptr<ActionCodeInfoList> GetInstance(ModuleApiBase::Marshaling::NativeAddress address);
    };
};

using ActionCodeInfoPtr = std::shared_ptr<ActionCodeInfo>;
using ActionCodeInfoListPtr = std::shared_ptr<ActionCodeInfoList>;
using ActionCodeCreateSuccessCallback = std::function<void(ActionCodeInfoPtr actionCodeInfo)>;
using ActionCodeSubmitSuccessCallback = std::function<void(ActionCodeInfoPtr actionCodeInfo)>;
using ActionCodeRequestInfoSuccessCallback = std::function<void(ActionCodeInfoPtr actionCodeInfo)>;
using ActionCodeRequestInfosSuccessCallback = std::function<void(ActionCodeInfoListPtr actionCodeInfos)>;
using ActionCodeFailureCallback = std::function<void(ActionCodeResultCode result)>;

}  // namespace Vesk::RUVO::ActionCode::Data
