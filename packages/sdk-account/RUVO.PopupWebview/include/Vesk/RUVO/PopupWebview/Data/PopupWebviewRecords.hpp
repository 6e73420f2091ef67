#pragma once
// The records of the popup web view: handles of views and contexts, the messages and
// responses between the caller and a page, and the page context. Equality is field by
// field; the hash starts at 2 and takes hash * 397 ^ field for every present field (a
// handle's hash is its pointer's hash xor 794).
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

// The library's C records, declared only: the sources that convert them include its header.
struct Marshaling_C_API_PopupWebviewMessageFromUser;
struct Marshaling_C_API_PopupWebviewResponseFromUser;
struct Marshaling_C_API_PopupWebviewResponseFromView;
struct Marshaling_C_API_PopupWebviewVeskInfo;

namespace Vesk::RUVO::PopupWebview::Data {

namespace Marshaling = ModuleApiBase::Marshaling;

enum class PopupWebviewMessageType : std::int32_t {
    RUVO_POPUP_WEBVIEW_MESSAGE_TYPE_PAGE_LOADED = 0,
    RUVO_POPUP_WEBVIEW_MESSAGE_TYPE_PAGE_LOAD_ERROR = 1,
    RUVO_POPUP_WEBVIEW_MESSAGE_TYPE_PAGE_RUNTIME_ERROR = 2,
    RUVO_POPUP_WEBVIEW_MESSAGE_TYPE_PAGE_TRACK_REQUEST = 3,
    RUVO_POPUP_WEBVIEW_MESSAGE_TYPE_BACK_BUTTON = 4,
    RUVO_POPUP_WEBVIEW_MESSAGE_TYPE_CUSTOM = 5,
};

enum class PopupWebviewResponseResult : std::int32_t {
    RUVO_POPUP_WEBVIEW_RESPONSE_RESULT_FAILURE = 0,
    RUVO_POPUP_WEBVIEW_RESPONSE_RESULT_SUCCESS = 1,
};

// One native pointer naming a view or a context.
template <typename Tag>
struct PopupWebviewHandle {
    std::intptr_t Impl = 0;

    friend bool operator==(const PopupWebviewHandle&, const PopupWebviewHandle&) = default;
    std::int32_t GetHashCode() const noexcept {
        const auto value = static_cast<std::uint64_t>(Impl);
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(value) ^ static_cast<std::uint32_t>(value >> 32)) ^
                                         794u);
    }
};

struct InstanceTag {};
struct UserContextTag {};
struct ModuleContextTag {};
struct EnvironmentTag {};
using PopupWebviewInstance = PopupWebviewHandle<InstanceTag>;
using PopupWebviewUserContext = PopupWebviewHandle<UserContextTag>;
using PopupWebviewModuleContext = PopupWebviewHandle<ModuleContextTag>;
// Names an Android activity (AndroidActivity); no operation takes it.
using PopupWebviewEnvironment = PopupWebviewHandle<EnvironmentTag>;

struct PopupWebviewMessageFromUser {
    PopupWebviewMessageType Type{};
    std::optional<std::string> Name;
    std::optional<std::string> Payload;
    std::intptr_t UserData = 0;
    PopupWebviewUserContext UserContext;

    friend bool operator==(const PopupWebviewMessageFromUser&, const PopupWebviewMessageFromUser&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct Writer {
        const PopupWebviewMessageFromUser& source;
        // The C record, its texts in blocks of their own until the allocator is disposed.
        Marshaling_C_API_PopupWebviewMessageFromUser AllocAndMarshalToCApiStruct(
            Marshaling::MultiLevelStructAllocator& allocator) const;
    };
    Writer MarshalingWriter() const { return Writer{*this}; }
    struct MarshalingReader {
        static PopupWebviewMessageFromUser GetInstance(const Marshaling_C_API_PopupWebviewMessageFromUser& native);
    };
};

// The shape both responses share: Name, Result, Response.
template <typename C, typename Tag>
struct PopupWebviewResponse {
    std::optional<std::string> Name;
    PopupWebviewResponseResult Result{};
    std::optional<std::string> Response;

    friend bool operator==(const PopupWebviewResponse&, const PopupWebviewResponse&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct MarshalingReader {
        static PopupWebviewResponse GetInstance(const C& native);
        // Null for the address 0.
        static std::optional<PopupWebviewResponse> GetInstance(Marshaling::NativeAddress address);
    };
};

struct FromUserTag {};
struct FromViewTag {};
using PopupWebviewResponseFromUser = PopupWebviewResponse<Marshaling_C_API_PopupWebviewResponseFromUser, FromUserTag>;
using PopupWebviewResponseFromView = PopupWebviewResponse<Marshaling_C_API_PopupWebviewResponseFromView, FromViewTag>;

// The page context: who the player is and what the device is. The session key is a
// secret of the session: never log a record of this kind.
struct PopupWebviewVeskInfo {
    std::int32_t AppId = 0;
    std::int64_t CoreUserId = 0;
    std::optional<std::string> InstallId;
    std::optional<std::string> FunnelId;
    std::optional<std::string> AdId;
    std::optional<std::string> Language;
    std::optional<std::string> Locale;
    std::optional<std::string> Country;
    std::optional<std::string> SessionKey;
    std::optional<std::string> OsDeviceType;
    std::optional<std::string> OsPlatform;
    std::optional<std::string> OsName;
    std::optional<std::string> OsVersion;
    bool HideCloseButton = false;
    bool ShouldPlayAudio = false;
    std::int32_t ClientPlatformId = 0;
    std::optional<std::string> ClientVersion;

    friend bool operator==(const PopupWebviewVeskInfo&, const PopupWebviewVeskInfo&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct Writer {
        const PopupWebviewVeskInfo& source;
        // Lays the record out (one section, texts in blocks of their own); its address.
        Marshaling::NativeAddress MarshalingAllocMemory(Marshaling::MultiLevelStructAllocator& allocator) const;
        Marshaling_C_API_PopupWebviewVeskInfo AllocAndMarshalToCApiStruct(
            Marshaling::MultiLevelStructAllocator& allocator) const;
    };
    Writer MarshalingWriter() const { return Writer{*this}; }
    struct MarshalingReader {
        static PopupWebviewVeskInfo GetInstance(const Marshaling_C_API_PopupWebviewVeskInfo& native);
    };
};

}  // namespace Vesk::RUVO::PopupWebview::Data
