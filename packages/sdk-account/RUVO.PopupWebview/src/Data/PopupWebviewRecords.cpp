/*
 * Converts the popup web view's records between their C++ form and the C structs of the native
 * library, and hashes them. Going out, a Writer reserves a section in the caller's allocator,
 * fills a zeroed local struct, places the texts in the same allocator and copies the struct into
 * the section. Coming in, a MarshalingReader builds a record from a native struct, passing each
 * text through Copy. The response records are only read here, while the message and the info
 * record go both ways. Structs handed out hold pointers obtained from the allocator, so it has to
 * outlive their use.
 */
#include "Vesk/RUVO/PopupWebview/Data/PopupWebviewRecords.hpp"

#include <cstddef>
#include <cstring>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_popup_webview.h"

namespace Vesk::RUVO::PopupWebview::Data {

// The C layouts the conversions below rely on.
static_assert(sizeof(Marshaling_C_API_PopupWebviewMessageFromUser) == 40);
// Two 8-byte text pointers fit between offset 8 and 24, so the 4-byte type at the start is
// followed by a 4-byte gap.
static_assert(offsetof(Marshaling_C_API_PopupWebviewMessageFromUser, userContext) == 24);
static_assert(offsetof(Marshaling_C_API_PopupWebviewMessageFromUser, userData) == 32);
static_assert(sizeof(Marshaling_C_API_PopupWebviewResponseFromUser) == 24);
static_assert(sizeof(Marshaling_C_API_PopupWebviewResponseFromView) == 24);
static_assert(sizeof(Marshaling_C_API_PopupWebviewVeskInfo) == 120);
// Two 8-byte ids and eleven 8-byte text pointers come first: 16 + 88 = 104. A field added or
// widened on the C side stops the build here instead of shifting what is read.
static_assert(offsetof(Marshaling_C_API_PopupWebviewVeskInfo, hideCloseButton) == 104);
// The two flag bytes do not fill the space from 104 to 108; the rest is padding that aligns the
// 4-byte platform id.
static_assert(offsetof(Marshaling_C_API_PopupWebviewVeskInfo, clientPlatformId) == 108);
static_assert(offsetof(Marshaling_C_API_PopupWebviewVeskInfo, clientVersion) == 112);

namespace {

using Marshaling::BlittableBoolean;
using Marshaling::IntPtrExtensions;
using Marshaling::MemoryTransfer;
using Marshaling::MultiLevelStructAllocator;
using Marshaling::NativeAddress;
using Marshaling::RecordHash;

// The pointer comes from the allocator, not from the record's own string, so it must not be used
// once the allocator is disposed.
const char* Text(MultiLevelStructAllocator& allocator, const std::optional<std::string>& text) {
    return static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(text)));
}

std::optional<std::string> Copy(const char* const text) { return IntPtrExtensions::AsString(Marshaling::ToAddress(text)); }

// Widening to 64 bits first picks the same hash overload whatever integer type the platform uses
// for intptr_t.
std::int32_t PointerHash(const std::intptr_t value) { return RecordHash::Of(static_cast<std::int64_t>(value)); }

}  // namespace

// Combines the fields in a fixed order, with UserData before UserContext although the native
// struct stores them the other way round. The two opaque values count by address, not by what they
// point to.
std::int32_t PopupWebviewMessageFromUser::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(static_cast<std::int32_t>(Type));
    hash.Add(Name);
    hash.Add(Payload);
    hash.Add(PointerHash(UserData));
    hash.Add(UserContext.GetHashCode());
    return hash.Value();
}

Marshaling_C_API_PopupWebviewMessageFromUser PopupWebviewMessageFromUser::Writer::AllocAndMarshalToCApiStruct(
    MultiLevelStructAllocator& allocator) const {
    // The address of the source record is the key of the section: the same key finds it again in
    // GetAddress below. The section has to be declared before Alloc so that the buffer has room
    // for it.
    allocator.CalculateBufferSection<Marshaling_C_API_PopupWebviewMessageFromUser>(&source);
    allocator.Alloc();
    Marshaling_C_API_PopupWebviewMessageFromUser native;
    // Clears the padding after the type as well, so no leftover stack bytes are copied into the
    // buffer.
    std::memset(&native, 0, sizeof native);
    native.type = static_cast<std::int32_t>(source.Type);
    native.name = Text(allocator, source.Name);
    native.payload = Text(allocator, source.Payload);
    native.userContext.impl = Marshaling::ToPointer(source.UserContext.Impl);
    native.userData = Marshaling::ToPointer(source.UserData);
    const NativeAddress address = allocator.GetAddress(&source);
    MemoryTransfer::Write(native, address);
    // Returns the struct by value, read back from the buffer. Its text pointers still refer to
    // allocator memory.
    return MemoryTransfer::Read<Marshaling_C_API_PopupWebviewMessageFromUser>(address);
}

PopupWebviewMessageFromUser PopupWebviewMessageFromUser::MarshalingReader::GetInstance(
    const Marshaling_C_API_PopupWebviewMessageFromUser& native) {
    PopupWebviewMessageFromUser message;
    // The cast does not check the range, so a number without an enumerator is kept as it came.
    message.Type = static_cast<PopupWebviewMessageType>(native.type);
    message.Name = Copy(native.name);
    message.Payload = Copy(native.payload);
    message.UserData = Marshaling::ToAddress(native.userData);
    message.UserContext.Impl = Marshaling::ToAddress(native.userContext.impl);
    return message;
}

// One body serves both response directions, since their C structs share the same field names.
template <typename C, typename Tag>
std::int32_t PopupWebviewResponse<C, Tag>::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Name);
    hash.Add(static_cast<std::int32_t>(Result));
    hash.Add(Response);
    return hash.Value();
}

template <typename C, typename Tag>
PopupWebviewResponse<C, Tag> PopupWebviewResponse<C, Tag>::MarshalingReader::GetInstance(const C& native) {
    // The initialisers are positional. Name and Response are both optional texts, so swapping them
    // would still compile.
    return PopupWebviewResponse{Copy(native.name), static_cast<PopupWebviewResponseResult>(native.result),
                                Copy(native.response)};
}

template <typename C, typename Tag>
std::optional<PopupWebviewResponse<C, Tag>> PopupWebviewResponse<C, Tag>::MarshalingReader::GetInstance(
    const NativeAddress address) {
    // An address that yields no struct gives an empty optional, which keeps "no response" apart
    // from a response with empty fields.
    const auto native = IntPtrExtensions::AsStruct<C>(address);
    return native ? std::optional(GetInstance(*native)) : std::nullopt;
}

// The member definitions are in this source file, so other files can link only against the
// instantiations named here. A further direction needs its own line.
template struct PopupWebviewResponse<Marshaling_C_API_PopupWebviewResponseFromUser, FromUserTag>;
template struct PopupWebviewResponse<Marshaling_C_API_PopupWebviewResponseFromView, FromViewTag>;

std::int32_t PopupWebviewVeskInfo::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(AppId);
    hash.Add(RecordHash::Of(CoreUserId));
    // Pointers avoid copying the texts. The list works only while all its members have the same
    // type, and its order is part of the hash.
    for (const auto* text : {&InstallId, &FunnelId, &AdId, &Language, &Locale, &Country, &SessionKey, &OsDeviceType,
                             &OsPlatform, &OsName, &OsVersion}) {
        hash.Add(*text);
    }
    hash.Add(RecordHash::Of(HideCloseButton));
    hash.Add(RecordHash::Of(ShouldPlayAudio));
    hash.Add(ClientPlatformId);
    hash.Add(ClientVersion);
    return hash.Value();
}

// Fills the section for this record and returns its address inside the allocator, for callers that
// pass the struct by pointer.
NativeAddress PopupWebviewVeskInfo::Writer::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_PopupWebviewVeskInfo>(&source);
    allocator.Alloc();
    Marshaling_C_API_PopupWebviewVeskInfo native;
    std::memset(&native, 0, sizeof native);  // the gaps are written as zero
    native.appId = source.AppId;
    native.coreUserId = source.CoreUserId;
    native.installId = Text(allocator, source.InstallId);
    native.funnelId = Text(allocator, source.FunnelId);
    native.adId = Text(allocator, source.AdId);
    native.language = Text(allocator, source.Language);
    native.locale = Text(allocator, source.Locale);
    native.country = Text(allocator, source.Country);
    native.sessionKey = Text(allocator, source.SessionKey);
    native.osDeviceType = Text(allocator, source.OsDeviceType);
    native.osPlatform = Text(allocator, source.OsPlatform);
    native.osName = Text(allocator, source.OsName);
    native.osVersion = Text(allocator, source.OsVersion);
    // The C struct holds each flag as one byte, so the bool goes through BlittableBoolean, and the
    // reader below goes back the same way.
    native.hideCloseButton = BlittableBoolean(source.HideCloseButton).byteValue;
    native.shouldPlayAudio = BlittableBoolean(source.ShouldPlayAudio).byteValue;
    native.clientPlatformId = source.ClientPlatformId;
    native.clientVersion = Text(allocator, source.ClientVersion);
    const NativeAddress address = allocator.GetAddress(&source);
    MemoryTransfer::Write(native, address);
    return address;
}

// Reuses the layout above and returns a copy of the struct; the texts are not copied again.
Marshaling_C_API_PopupWebviewVeskInfo PopupWebviewVeskInfo::Writer::AllocAndMarshalToCApiStruct(
    MultiLevelStructAllocator& allocator) const {
    return MemoryTransfer::Read<Marshaling_C_API_PopupWebviewVeskInfo>(MarshalingAllocMemory(allocator));
}

// Mirrors MarshalingAllocMemory field by field; a field added to one has to be added to the other,
// and to GetHashCode.
PopupWebviewVeskInfo PopupWebviewVeskInfo::MarshalingReader::GetInstance(const Marshaling_C_API_PopupWebviewVeskInfo& n) {
    PopupWebviewVeskInfo info;
    info.AppId = n.appId;
    info.CoreUserId = n.coreUserId;
    info.InstallId = Copy(n.installId);
    info.FunnelId = Copy(n.funnelId);
    info.AdId = Copy(n.adId);
    info.Language = Copy(n.language);
    info.Locale = Copy(n.locale);
    info.Country = Copy(n.country);
    info.SessionKey = Copy(n.sessionKey);
    info.OsDeviceType = Copy(n.osDeviceType);
    info.OsPlatform = Copy(n.osPlatform);
    info.OsName = Copy(n.osName);
    info.OsVersion = Copy(n.osVersion);
    info.HideCloseButton = BlittableBoolean::FromByte(n.hideCloseButton).Value();
    info.ShouldPlayAudio = BlittableBoolean::FromByte(n.shouldPlayAudio).Value();
    info.ClientPlatformId = n.clientPlatformId;
    info.ClientVersion = Copy(n.clientVersion);
    return info;
}

}  // namespace Vesk::RUVO::PopupWebview::Data
