/*
 * Implements the conversion between records and C structs, along with hashing and the null rule
 * for tracking parameters. Writing goes through LayOut, which reserves a section for the record,
 * allocates, lets a lambda fill a zeroed struct and copies it to the record's address; strings are
 * added to the allocator while the lambda runs. Reading goes the other way, from an address to a
 * struct copy to a record with its own strings. Parent records convert their tracking parameters
 * in place, without a section of their own.
 */
#include "Vesk/RUVO/NativeSharing/Data/NativeSharingData.hpp"

#include <cstring>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"

namespace Vesk::RUVO::NativeSharing::Data {

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::IntPtrExtensions;
using Marshaling::MemoryTransfer;
using Marshaling::RecordHash;

namespace {

[[noreturn]] void ThrowNull() {
    throw ::Runtime::NullReferenceException("Object reference not set to an instance of an object.");
}

// Turns a missing tracking record into an exception. The returned reference is borrowed, so the
// shared pointer has to stay alive while it is used.
const NativeSharingTrackingParams& Required(const TrackingParamsPtr& tracking) {
    if (!tracking) {
        ThrowNull();
    }
    return *tracking;
}

// The result is an optional std::string of its own, so it no longer depends on the native memory.
Text Read(const char* const text) { return IntPtrExtensions::AsString(Marshaling::ToAddress(text)); }

// The string's memory comes from the allocator, so the returned pointer must not be used after
// Dispose.
const char* Write(MultiLevelStructAllocator& allocator, const Text& text) {
    return static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(text)));
}

// One record's own section, filled by `build` after Alloc.
template <typename C, typename Record, typename Build>
NativeAddress LayOut(const Record* record, MultiLevelStructAllocator& allocator, Build&& build) {
    // The record's address is the key of its section: GetAddress below has to be given the same
    // pointer to find it again.
    allocator.CalculateBufferSection<C>(record);
    // Has to follow the size calculation and precede both GetAddress and the string writes in the
    // builder, which need the allocated buffer.
    allocator.Alloc();
    // Members are assigned one by one into zeroed memory, so the padding goes out as zero.
    C native;
    // Matters for the result struct, where the 4 bytes between resultCode and packageName are
    // padding and would otherwise carry leftover stack content.
    std::memset(&native, 0, sizeof native);
    // The struct is filled locally first and copied to the buffer in one step afterwards, so
    // changes made to it after the write would be lost.
    build(native);
    const NativeAddress address = allocator.GetAddress(record);
    MemoryTransfer::Write(native, address);
    return address;
}

}  // namespace

bool TrackingParamsEqual(const TrackingParamsPtr& left, const TrackingParamsPtr& right) {
    // The left side is checked first, so two null pointers throw instead of being equal. With the
    // left one set, a null right side gives false, and two separate objects with the same ids are
    // equal.
    const NativeSharingTrackingParams& l = Required(left);
    return right && l == *right;
}

// Feeds in the same fields that equality compares. A field added to the record belongs in both, or
// equal records could hash differently.
std::int32_t NativeSharingTrackingParams::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(FunnelId);
    hash.Add(MessageId);
    return hash.Value();
}

Marshaling_C_API_NativeSharingTrackingParams NativeSharingTrackingParams::CreateNative(MultiLevelStructAllocator& allocator) const {
    // Must run after the allocator's Alloc, which is why parents call it from inside their LayOut
    // lambda.
    return Marshaling_C_API_NativeSharingTrackingParams{Write(allocator, FunnelId), Write(allocator, MessageId)};
}

NativeAddress NativeSharingTrackingParams::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    // Assigning the whole struct is fine here: two 8-byte pointers fill its 16 bytes, so there is
    // no padding to keep zero.
    return LayOut<Marshaling_C_API_NativeSharingTrackingParams>(
        this, allocator, [&](Marshaling_C_API_NativeSharingTrackingParams& native) { native = CreateNative(allocator); });
}

NativeSharingTrackingParams NativeSharingTrackingParams::MarshalingReader::GetInstanceFromNative(
    const Marshaling_C_API_NativeSharingTrackingParams& native) {
    return NativeSharingTrackingParams(Read(native.funnelId), Read(native.messageId));
}

std::shared_ptr<NativeSharingTrackingParams> NativeSharingTrackingParams::MarshalingReader::GetInstance(const NativeAddress address) {
    // Address 0 stands for no record and must be caught before Read, which would dereference it.
    if (address == 0) {
        return nullptr;
    }
    return std::make_shared<NativeSharingTrackingParams>(
        GetInstanceFromNative(MemoryTransfer::Read<Marshaling_C_API_NativeSharingTrackingParams>(address)));
}

std::int32_t NativeSharingOptionalShareTextParams::GetHashCode() const {
    RecordHash hash;
    hash.Add(Title);
    hash.Add(Subject);
    // The tracking parameters go in as one finished hash, not as two texts. A null pointer throws
    // here, in line with the rule for equality.
    hash.Add(Required(TrackingParams).GetHashCode());
    return hash.Value();
}

NativeAddress NativeSharingOptionalShareTextParams::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    // Checked ahead of LayOut, so a missing tracking record throws before the allocator is
    // touched.
    const NativeSharingTrackingParams& tracking = Required(TrackingParams);
    return LayOut<Marshaling_C_API_NativeSharingOptionalShareTextParams>(
        this, allocator, [&](Marshaling_C_API_NativeSharingOptionalShareTextParams& native) {
            native.title = Write(allocator, Title);
            native.subject = Write(allocator, Subject);
            // Only the 16-byte struct is placed inline; the two id strings go to the allocator
            // like title and subject.
            native.trackingParams = tracking.CreateNative(allocator);
        });
}

NativeSharingOptionalShareTextParams NativeSharingOptionalShareTextParams::MarshalingReader::GetInstanceFromNative(
    const Marshaling_C_API_NativeSharingOptionalShareTextParams& native) {
    // A tracking record is created even if both native ids are null. A record read back therefore
    // has a non-null TrackingParams and can be hashed, compared and sent again.
    return NativeSharingOptionalShareTextParams(
        Read(native.title), Read(native.subject),
        std::make_shared<NativeSharingTrackingParams>(
            NativeSharingTrackingParams::MarshalingReader::GetInstanceFromNative(native.trackingParams)));
}

std::shared_ptr<NativeSharingOptionalShareTextParams> NativeSharingOptionalShareTextParams::MarshalingReader::GetInstance(
    const NativeAddress address) {
    if (address == 0) {
        return nullptr;
    }
    return std::make_shared<NativeSharingOptionalShareTextParams>(
        GetInstanceFromNative(MemoryTransfer::Read<Marshaling_C_API_NativeSharingOptionalShareTextParams>(address)));
}

template <typename Tag>
std::int32_t NativeSharingOptionalShareFileParams<Tag>::GetHashCode() const {
    RecordHash hash;
    // Inside the template, Text is the member and not the alias, so this adds the field's value.
    hash.Add(Text);
    hash.Add(Title);
    hash.Add(Subject);
    hash.Add(Required(TrackingParams).GetHashCode());
    return hash.Value();
}

// One body serves both tags, as images and videos share the C layout. The tag does not reach the
// native side; only the function called tells the two apart.
template <typename Tag>
NativeAddress NativeSharingOptionalShareFileParams<Tag>::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    const NativeSharingTrackingParams& tracking = Required(TrackingParams);
    return LayOut<Marshaling_C_API_NativeSharingOptionalShareFileParams>(
        this, allocator, [&](Marshaling_C_API_NativeSharingOptionalShareFileParams& native) {
            // Three texts fill offsets 0 to 23, and the tracking block follows at 24, as the
            // header asserts.
            native.text = Write(allocator, Text);
            native.title = Write(allocator, Title);
            native.subject = Write(allocator, Subject);
            native.trackingParams = tracking.CreateNative(allocator);
        });
}

template <typename Tag>
NativeSharingOptionalShareFileParams<Tag> NativeSharingOptionalShareFileParams<Tag>::MarshalingReader::GetInstanceFromNative(
    const Marshaling_C_API_NativeSharingOptionalShareFileParams& native) {
    // As with the text parameters, the tracking record is built from the embedded struct and so is
    // not null.
    return NativeSharingOptionalShareFileParams<Tag>(
        Read(native.text), Read(native.title), Read(native.subject),
        std::make_shared<NativeSharingTrackingParams>(
            NativeSharingTrackingParams::MarshalingReader::GetInstanceFromNative(native.trackingParams)));
}

template <typename Tag>
std::shared_ptr<NativeSharingOptionalShareFileParams<Tag>> NativeSharingOptionalShareFileParams<Tag>::MarshalingReader::GetInstance(
    const NativeAddress address) {
    if (address == 0) {
        return nullptr;
    }
    return std::make_shared<NativeSharingOptionalShareFileParams<Tag>>(
        GetInstanceFromNative(MemoryTransfer::Read<Marshaling_C_API_NativeSharingOptionalShareFileParams>(address)));
}

// The member bodies are in this source file, so other files link only against the versions
// generated here. A further tag needs its own line, or its use ends in undefined symbols.
template struct NativeSharingOptionalShareFileParams<ImageTag>;
template struct NativeSharingOptionalShareFileParams<VideoTag>;

std::int32_t NativeSharingResult::GetHashCode() const noexcept {
    RecordHash hash;
    // Hashed as its 32-bit number, which also covers codes that have no enumerator.
    hash.Add(static_cast<std::int32_t>(ResultCode));
    hash.Add(PackageName);
    hash.Add(AdditionalFailureInfo);
    return hash.Value();
}

NativeAddress NativeSharingResult::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    return LayOut<Marshaling_C_API_NativeSharingResult>(this, allocator, [&](Marshaling_C_API_NativeSharingResult& native) {
        // Members are set one at a time, since assigning a whole struct could overwrite the zeroed
        // padding after the code.
        native.resultCode = static_cast<std::int32_t>(ResultCode);
        native.packageName = Write(allocator, PackageName);
        native.additionalFailureInfo = Write(allocator, AdditionalFailureInfo);
    });
}

NativeSharingResult NativeSharingResult::MarshalingReader::GetInstanceFromNative(const Marshaling_C_API_NativeSharingResult& native) {
    // The code is cast unchecked: a native 42 becomes an enum value 42 without a name. That is
    // well defined, because the enum has a fixed underlying type.
    return NativeSharingResult(static_cast<NativeSharingResultCode>(native.resultCode), Read(native.packageName),
                               Read(native.additionalFailureInfo));
}

std::shared_ptr<NativeSharingResult> NativeSharingResult::MarshalingReader::GetInstance(const NativeAddress address) {
    // Gives null for address 0, so callers can tell a missing result from a default one, whose
    // code reads as OK.
    if (address == 0) {
        return nullptr;
    }
    return std::make_shared<NativeSharingResult>(
        GetInstanceFromNative(MemoryTransfer::Read<Marshaling_C_API_NativeSharingResult>(address)));
}

}  // namespace Vesk::RUVO::NativeSharing::Data
