/*
 * Gives the native library's numbers and its configuration record their C++ forms. The binding
 * casts enumerations directly to and from 32-bit integers, so their explicit values are part of
 * the contract with the library and can't be renumbered on this side alone.
 */
#pragma once
// The account screens' enumerations, configuration and callbacks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

// The library's C record, declared only: the binding's source includes its header.
struct Marshaling_C_API_IdentityViewsControllerConfig;

namespace Vesk::RUVO::IdentityViewsController::Data {

// Travels towards the library: ShowView sends the number itself, so asking for the permission
// centre sends 5.
enum class IdentityViewsIdentityViewId : std::int32_t {
    RUVO_IDENTITY_IDENTITY_VIEWS_UNKNOWN = 0,
    RUVO_IDENTITY_IDENTITY_VIEWS_LOGIN = 1,
    RUVO_IDENTITY_IDENTITY_VIEWS_SIGNUP = 2,
    RUVO_IDENTITY_IDENTITY_VIEWS_UPDATE_PASSWORD = 3,
    RUVO_IDENTITY_IDENTITY_VIEWS_EDIT_ACCOUNT = 4,
    RUVO_IDENTITY_IDENTITY_VIEWS_PERMISSION_CENTER = 5,
};

// Comes both from ShowView as a return value and from the named event subscription as a callback
// argument.
enum class IdentityViewsViewIdentityViewResult : std::int32_t {
    RUVO_IDENTITY_IDENTITY_VIEWS_RESULT_SUCCESS = 0,
    RUVO_IDENTITY_IDENTITY_VIEWS_RESULT_BUSY = 1,
    RUVO_IDENTITY_IDENTITY_VIEWS_RESULT_UNKNOWN = 2,
    RUVO_IDENTITY_IDENTITY_VIEWS_RESULT_EXPECTED_ANNONYMOUS_ERROR = 3,
    RUVO_IDENTITY_IDENTITY_VIEWS_RESULT_EXPECTED_EMAIL_AND_PASSWORD_ERROR = 4,
};

// Zero is the uninitialized state, and only 4 stands for ready HTML; 3 is an error, so a test for
// "at least 3" would be wrong.
enum class IdentityViewsWebviewStatus : std::int32_t {
    RUVO_IDENTITY_VIEWS_UNINITIALIZED = 0,
    RUVO_IDENTITY_VIEWS_WEBVIEW_INSTANCE_MISSING = 1,
    RUVO_IDENTITY_VIEWS_WAITING_HTML_RESPONSE = 2,
    RUVO_IDENTITY_VIEWS_HTML_RESPONSE_ERROR = 3,
    RUVO_IDENTITY_VIEWS_HTML_READY = 4,
};

// Zero means shown, so the value must not be read as a visibility flag.
enum class IdentityViewsViewEvent : std::int32_t {
    RUVO_IDENTITY_VIEWS_VIEW_SHOW = 0,
    RUVO_IDENTITY_VIEWS_VIEW_HIDE = 1,
};

// Where the account screens' pages are; an empty path is a text of its own, null is 0.
struct IdentityViewsControllerConfig {
    std::optional<std::string> IdentityViewsPath;

    // Compares the optional path, so a missing path and an empty one are unequal.
    friend bool operator==(const IdentityViewsControllerConfig&, const IdentityViewsControllerConfig&) = default;
    std::int32_t GetHashCode() const noexcept;

    // Holds a reference, not a copy: the configuration must outlive the writer. The allocator must
    // in turn outlive the use of the returned record, whose text pointer leads into its memory.
    struct Writer {
        const IdentityViewsControllerConfig& source;
        Marshaling_C_API_IdentityViewsControllerConfig AllocAndMarshalToCApiStruct(
            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
    };
    Writer MarshalingWriter() const { return Writer{*this}; }
};

using IdentityLoadedViewCallback = std::function<void(IdentityViewsWebviewStatus status)>;
using IdentityViewsViewEventCallback = std::function<void(IdentityViewsViewEvent viewEvent)>;
using IdentityViewsProcessNamedEventResultCallback = std::function<void(IdentityViewsViewIdentityViewResult result)>;

}  // namespace Vesk::RUVO::IdentityViewsController::Data
