/*
 * Pairs C++ records with C structs of fixed layout and declares the conversion in both directions.
 * MarshalingAllocMemory lays a record out in memory obtained from a MultiLevelStructAllocator and
 * returns its address; the nested MarshalingReader turns an address or a struct back into a record
 * that owns its strings. Tracking parameters are embedded by value in the C structs of their
 * parents but held by shared pointer in the parent records, so there a null pointer has no native
 * form and counts as an error.
 */
#pragma once
// The native sharing module's records, result codes, block and callback types. The records
// are complete (equality, hash, writer, reader); the module itself is compiled out.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/NativeAddress.hpp"

namespace Vesk::RUVO::NativeSharing::Data {

using Text = std::optional<std::string>;
using ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using ModuleApiBase::Marshaling::NativeAddress;

// The fixed 32-bit underlying type matches resultCode in the C struct. The reader casts the number
// without a range check, so a value outside 0 to 17 is kept as it is and a switch over the codes
// needs a default branch.
enum class NativeSharingResultCode : std::int32_t {
    RUVO_NATIVE_SHARING_RESULT_CODE_OK = 0,
    RUVO_NATIVE_SHARING_RESULT_CODE_NOT_IMPLEMENTED = 1,
    RUVO_NATIVE_SHARING_RESULT_CODE_TEXT_IS_EMPTY = 2,
    RUVO_NATIVE_SHARING_RESULT_CODE_FILE_PATH_IS_EMPTY = 3,
    RUVO_NATIVE_SHARING_RESULT_CODE_FILE_DOES_NOT_EXIST = 4,
    RUVO_NATIVE_SHARING_RESULT_CODE_FILE_CAN_NOT_BE_READ = 5,
    RUVO_NATIVE_SHARING_RESULT_CODE_INVALID_IMAGE_EXTENSION = 6,
    RUVO_NATIVE_SHARING_RESULT_CODE_INVALID_VIDEO_EXTENSION = 7,
    RUVO_NATIVE_SHARING_RESULT_CODE_CANNOT_CREATE_CACHE_DIRECTORY = 8,
    RUVO_NATIVE_SHARING_RESULT_CODE_CANNOT_COPY_FILE_INTO_CACHE_DIRECTORY = 9,
    RUVO_NATIVE_SHARING_RESULT_CODE_CANNOT_OVERRIDE_FILE_IN_CACHE_DIRECTORY = 10,
    RUVO_NATIVE_SHARING_RESULT_CODE_CANNOT_ACCESS_JVM = 11,
    RUVO_NATIVE_SHARING_RESULT_CODE_JAVA_CLASS_NOT_INSTANTIATED = 12,
    RUVO_NATIVE_SHARING_RESULT_CODE_FILE_CAN_NOT_BE_ATTACHED_TO_INTENT = 13,
    RUVO_NATIVE_SHARING_RESULT_CODE_CANCELLED = 14,
    RUVO_NATIVE_SHARING_RESULT_CODE_SHARE_ACTION_IN_PROGRESS = 15,
    RUVO_NATIVE_SHARING_RESULT_CODE_SYSTEM_ERROR = 16,
    RUVO_NATIVE_SHARING_RESULT_CODE_UNKNOWN_ERROR = 17,
};

// Holds borrowed pointers: the strings belong to whoever filled the struct and must be copied
// before that memory goes away.
struct Marshaling_C_API_NativeSharingTrackingParams {
    const char* funnelId;
    const char* messageId;
};
// The tracking block sits inside the struct, not behind a pointer: title at offset 0, subject at
// 8, then its 16 bytes from offset 16, which makes 32.
struct Marshaling_C_API_NativeSharingOptionalShareTextParams {
    const char* title;
    const char* subject;
    Marshaling_C_API_NativeSharingTrackingParams trackingParams;
};
// The image and the video parameters share this layout.
struct Marshaling_C_API_NativeSharingOptionalShareFileParams {
    // One pointer more than the text layout, which moves trackingParams from offset 16 to 24.
    const char* text;
    const char* title;
    const char* subject;
    Marshaling_C_API_NativeSharingTrackingParams trackingParams;
};
using Marshaling_C_API_NativeSharingOptionalShareImageParams = Marshaling_C_API_NativeSharingOptionalShareFileParams;
using Marshaling_C_API_NativeSharingOptionalShareVideoParams = Marshaling_C_API_NativeSharingOptionalShareFileParams;
// The code takes 4 bytes and 4 bytes of padding follow, so packageName is at offset 8,
// additionalFailureInfo at 16, and the size is 24.
struct Marshaling_C_API_NativeSharingResult {
    std::int32_t resultCode;
    const char* packageName;
    const char* additionalFailureInfo;
};

// These sizes hold only with 8-byte pointers. A 32-bit target, or a field added on this side
// alone, stops the build here instead of exchanging structs of a different shape.
static_assert(sizeof(Marshaling_C_API_NativeSharingTrackingParams) == 16);
static_assert(sizeof(Marshaling_C_API_NativeSharingOptionalShareTextParams) == 32);
static_assert(sizeof(Marshaling_C_API_NativeSharingOptionalShareFileParams) == 40);
static_assert(offsetof(Marshaling_C_API_NativeSharingOptionalShareFileParams, trackingParams) == 24);
static_assert(sizeof(Marshaling_C_API_NativeSharingResult) == 24);

// In comparisons an absent text differs from an empty one, since both fields are optionals
// compared by value.
struct NativeSharingTrackingParams {
    Text FunnelId;
    Text MessageId;

    NativeSharingTrackingParams() = default;
    NativeSharingTrackingParams(Text funnelId, Text messageId) : FunnelId(std::move(funnelId)), MessageId(std::move(messageId)) {}
    friend bool operator==(const NativeSharingTrackingParams&, const NativeSharingTrackingParams&) = default;
    std::int32_t GetHashCode() const noexcept;
    // Its 16 bytes, built in place inside a parent's struct (strings into the allocator).
    Marshaling_C_API_NativeSharingTrackingParams CreateNative(MultiLevelStructAllocator& allocator) const;
    // Gives the record a section of its own, for use outside a parent; a parent calls CreateNative
    // instead and stores the result inside its own struct.
    NativeAddress MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const;
    struct MarshalingReader {
        static NativeSharingTrackingParams GetInstanceFromNative(const Marshaling_C_API_NativeSharingTrackingParams& native);
        // Returns null for address 0, otherwise a new record.
        static std::shared_ptr<NativeSharingTrackingParams> GetInstance(NativeAddress address);
    };
};
using TrackingParamsPtr = std::shared_ptr<NativeSharingTrackingParams>;

// Equality of records with a required TrackingParams: a null one on the left throws
// NullReferenceException, on the right makes them unequal.
bool TrackingParamsEqual(const TrackingParamsPtr& left, const TrackingParamsPtr& right);

// The default constructor leaves TrackingParams null, and hashing or marshaling the record throws
// NullReferenceException until it is set.
struct NativeSharingOptionalShareTextParams {
    Text Title;
    Text Subject;
    TrackingParamsPtr TrackingParams;

    NativeSharingOptionalShareTextParams() = default;
    NativeSharingOptionalShareTextParams(Text title, Text subject, TrackingParamsPtr trackingParams)
        : Title(std::move(title)), Subject(std::move(subject)), TrackingParams(std::move(trackingParams)) {}
    // The texts are compared first and the chain stops at the first difference. With a null
    // TrackingParams on the left, titles "a" and "b" therefore just give false; the exception
    // comes only when Title and Subject both match.
    friend bool operator==(const NativeSharingOptionalShareTextParams& left, const NativeSharingOptionalShareTextParams& right) {
        return left.Title == right.Title && left.Subject == right.Subject &&
               TrackingParamsEqual(left.TrackingParams, right.TrackingParams);
    }
    // Not noexcept, unlike the hash of the tracking record, because a null TrackingParams throws.
    std::int32_t GetHashCode() const;
    NativeAddress MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const;
    struct MarshalingReader {
        static NativeSharingOptionalShareTextParams GetInstanceFromNative(
            const Marshaling_C_API_NativeSharingOptionalShareTextParams& native);
        static std::shared_ptr<NativeSharingOptionalShareTextParams> GetInstance(NativeAddress address);
    };
};

// The optional parameters of an image or a video share (Tag tells them apart).
template <typename Tag>
struct NativeSharingOptionalShareFileParams {
    // The type is spelled out because the member named Text hides the alias Text inside this
    // struct.
    std::optional<std::string> Text;
    std::optional<std::string> Title;
    std::optional<std::string> Subject;
    TrackingParamsPtr TrackingParams;

    NativeSharingOptionalShareFileParams() = default;
    NativeSharingOptionalShareFileParams(std::optional<std::string> text, std::optional<std::string> title, std::optional<std::string> subject, TrackingParamsPtr trackingParams)
        : Text(std::move(text)), Title(std::move(title)), Subject(std::move(subject)),
          TrackingParams(std::move(trackingParams)) {}
    // Stops early like the text record's comparison, starting with Text. Both sides must have the
    // same Tag, so an image record cannot be compared with a video record.
    friend bool operator==(const NativeSharingOptionalShareFileParams& left, const NativeSharingOptionalShareFileParams& right) {
        return left.Text == right.Text && left.Title == right.Title && left.Subject == right.Subject &&
               TrackingParamsEqual(left.TrackingParams, right.TrackingParams);
    }
    // The template's members are defined in the source file, so they link only for the tags
    // instantiated there.
    std::int32_t GetHashCode() const;
    NativeAddress MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const;
    struct MarshalingReader {
        static NativeSharingOptionalShareFileParams GetInstanceFromNative(
            const Marshaling_C_API_NativeSharingOptionalShareFileParams& native);
        static std::shared_ptr<NativeSharingOptionalShareFileParams> GetInstance(NativeAddress address);
    };
};
// Empty types that serve only as template arguments: they keep image and video parameters apart in
// C++ although both map to the same C layout.
struct ImageTag {};
struct VideoTag {};
using NativeSharingOptionalShareImageParams = NativeSharingOptionalShareFileParams<ImageTag>;
using NativeSharingOptionalShareVideoParams = NativeSharingOptionalShareFileParams<VideoTag>;

// Reaches the result callback as a shared pointer. Its texts are its own strings, so it can
// outlive the native struct it was read from.
struct NativeSharingResult {
    // A default-built result reads as success, so code that builds a failure has to set this
    // field.
    NativeSharingResultCode ResultCode = NativeSharingResultCode::RUVO_NATIVE_SHARING_RESULT_CODE_OK;
    Text PackageName;
    Text AdditionalFailureInfo;

    NativeSharingResult() = default;
    NativeSharingResult(NativeSharingResultCode resultCode, Text packageName, Text additionalFailureInfo)
        : ResultCode(resultCode), PackageName(std::move(packageName)), AdditionalFailureInfo(std::move(additionalFailureInfo)) {}
    friend bool operator==(const NativeSharingResult&, const NativeSharingResult&) = default;
    std::int32_t GetHashCode() const noexcept;
    NativeAddress MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const;
    struct MarshalingReader {
        static NativeSharingResult GetInstanceFromNative(const Marshaling_C_API_NativeSharingResult& native);
        static std::shared_ptr<NativeSharingResult> GetInstance(NativeAddress address);
    };
};

using NativeSharingResultCallback = std::function<void(std::shared_ptr<NativeSharingResult> result)>;
using Marshaling_C_API_NativeSharingResultCallback = void (*)(Marshaling_C_API_NativeSharingResult result, void* userData);

// Passed by value as the first argument of the functions in NativeSharingApi; this code does not
// look behind the two pointers.
struct NativeSharingState {
    void* impl;
    void* internalRuvoData;
};
// The functions are found by their position, so the order must match the table the library fills.
// The size check below would not notice two swapped entries.
struct NativeSharingApi {
    // Returns a byte rather than a bool; the caller treats any nonzero value as true.
    std::uint8_t (*is_supported)(NativeSharingState state);
    std::int64_t (*share_text)(NativeSharingState state, const char* text, Marshaling_C_API_NativeSharingResultCallback callback,
                               void* userData, const Marshaling_C_API_NativeSharingOptionalShareTextParams* optionalParams);
    std::int64_t (*share_image)(NativeSharingState state, const char* filePath,
                                Marshaling_C_API_NativeSharingResultCallback callback, void* userData,
                                const Marshaling_C_API_NativeSharingOptionalShareImageParams* optionalParams);
    std::int64_t (*share_video)(NativeSharingState state, const char* filePath,
                                Marshaling_C_API_NativeSharingResultCallback callback, void* userData,
                                const Marshaling_C_API_NativeSharingOptionalShareVideoParams* optionalParams);
};
struct NativeSharingModule {
    NativeSharingState state;
    NativeSharingApi api;
};
// 16 bytes of state plus four function pointers of 8 bytes each: 16 + 32 = 48.
static_assert(sizeof(NativeSharingModule) == 48);

}  // namespace Vesk::RUVO::NativeSharing::Data
