/*
 * Converts the identity records between their C++ form and the library's C structs, and computes
 * their hashes. Going out, a Writer calculates a buffer section for each struct, calls Alloc once,
 * fills a zeroed C struct and writes it at the address the allocator gives for the record. Coming
 * in, GetInstance copies numbers and texts into a C++ record that owns them; the address and array
 * forms end in that same conversion. Writers must keep the order of calculate, allocate, then ask
 * for addresses, and the allocator has to stay alive while the returned struct's pointers are in
 * use.
 */
#include <cstddef>
#include <cstring>

#include "Vesk/RUVO/Identity/Data/IdentityConfig.hpp"
#include "Vesk/RUVO/Identity/Data/IdentityConnectionData.hpp"
#include "Vesk/RUVO/Identity/Data/IdentityRecords.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_identity.h"

namespace Vesk::RUVO::Identity::Data {

// The C layouts the conversions below rely on.
static_assert(sizeof(Marshaling_C_API_IdentityConfig) == 24);
// The two flags sit side by side at 16 and 17, so each must stay one byte wide, and the rest up to
// 24 is padding.
static_assert(offsetof(Marshaling_C_API_IdentityConfig, retryInterval) == 8);
static_assert(offsetof(Marshaling_C_API_IdentityConfig, cloudStorageEnabled) == 16);
static_assert(offsetof(Marshaling_C_API_IdentityConfig, accountImporterEnabled) == 17);
static_assert(sizeof(Marshaling_C_API_IdentityConnectionData) == 40);
// Five 32-bit fields after the 8-byte id end at 28, and the pointer is aligned up to 32. With
// 4-byte pointers it would sit at 28, so a 32-bit build stops at this assertion.
static_assert(offsetof(Marshaling_C_API_IdentityConnectionData, sessionKey) == 32);
static_assert(sizeof(Marshaling_C_API_IdentityAccountData) == 48);
// An 8-byte id and four 8-byte pointers make 40; the method then takes four bytes and four bytes
// of padding complete the 48.
static_assert(offsetof(Marshaling_C_API_IdentityAccountData, authenticationMethod) == 40);
static_assert(sizeof(Marshaling_C_API_IdentityAuthenticationInfo) == 8);
static_assert(sizeof(Marshaling_C_API_IdentityAuthenticationInfoList) == 16);
static_assert(offsetof(Marshaling_C_API_IdentityAuthenticationInfoList, count) == 8);
static_assert(sizeof(Marshaling_C_API_IdentityAuthenticationMergeStatusData) == 24);
static_assert(sizeof(Marshaling_C_API_IdentityData) == 16);

namespace {

using Marshaling::BlittableBoolean;
using Marshaling::IntPtrExtensions;
using Marshaling::MemoryTransfer;
using Marshaling::MultiLevelStructAllocator;
using Marshaling::NativeAddress;
using Marshaling::RecordHash;

// Gives the enum's number, which is what both the C fields and the hash take. The C structs hold
// plain 32-bit integers, so an enum with a wider underlying type would be cut here.
template <typename E>
std::int32_t Raw(const E value) noexcept {
    return static_cast<std::int32_t>(value);
}

// Call this only after Alloc, as the writers below do. The pointer comes from the allocator and
// not from the std::string, so its use is tied to the allocator and not to the source record.
const char* Text(MultiLevelStructAllocator& allocator, const std::optional<std::string>& text) {
    return static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(text)));
}

// The result is a std::string of its own, so a record stays valid after the library releases or
// reuses the native text. The optional keeps a missing text apart from an empty one.
std::optional<std::string> Copy(const char* const text) { return IntPtrExtensions::AsString(Marshaling::ToAddress(text)); }

// Sizes one section for `record`, writes `native` into it and reads it back, so the caller
// gets exactly the bytes laid out (padding zero).
template <typename C, typename Record>
C WriteOne(const Record* record, MultiLevelStructAllocator& allocator, const C& native) {
    // The record's address is the key to its section, so this must be the same pointer that was
    // given to CalculateBufferSection, and Alloc must have run before.
    const NativeAddress address = allocator.GetAddress(record);
    MemoryTransfer::Write(native, address);
    return MemoryTransfer::Read<C>(address);
}

template <typename C>
C Zeroed() {
    C native;
    // Clears the padding along with the fields, which setting the members one by one would not do.
    // Fields a writer leaves alone stay zero, such as the entry pointer of a list without an
    // entry. C has to be a plain C struct for this to be valid.
    std::memset(&native, 0, sizeof native);
    return native;
}

template <typename Record, typename C>
std::vector<Record> ReadArray(const NativeAddress address, const std::int32_t count) {
    std::vector<Record> out;
    // The element type C must be the exact C struct, since its size sets the step from one entry
    // to the next. The count comes from the caller and has to match what the address really holds.
    for (const C& native : IntPtrExtensions::AsArray<C>(address, count)) {
        // Passing a struct reference picks the by-value overload of GetInstance, so array entries
        // are converted by the same code as single records.
        out.push_back(Record::MarshalingReader::GetInstance(native));
    }
    return out;
}

}  // namespace

// --- IdentityConfig -------------------------------------------------------------------

std::int32_t IdentityConfig::GetHashCode() const noexcept {
    // The order of the Add calls is part of the result, because each step multiplies what came
    // before. Keep it when adding a field, and put the field in equality too, or equal records may
    // stop having equal hashes.
    RecordHash hash;
    hash.Add(RecordHash::Of(RetriesEnabled));
    hash.Add(RecordHash::Of(RetryInterval));
    hash.Add(RecordHash::Of(CloudStorageEnabled));
    hash.Add(RecordHash::Of(AccountImporterEnabled));
    return hash.Value();
}

Marshaling_C_API_IdentityConfig IdentityConfig::Writer::AllocAndMarshalToCApiStruct(
    MultiLevelStructAllocator& allocator) const {
    // Only sizes the section; no address exists until Alloc has run. A flat record like this needs
    // one section and holds no pointers.
    allocator.CalculateBufferSection<Marshaling_C_API_IdentityConfig>(&source);
    allocator.Alloc();
    auto native = Zeroed<Marshaling_C_API_IdentityConfig>();
    native.retriesEnabled = BlittableBoolean(source.RetriesEnabled).byteValue;
    native.retryInterval = source.RetryInterval;
    native.cloudStorageEnabled = BlittableBoolean(source.CloudStorageEnabled).byteValue;
    native.accountImporterEnabled = BlittableBoolean(source.AccountImporterEnabled).byteValue;
    return WriteOne(&source, allocator, native);
}

IdentityConfig IdentityConfig::MarshalingReader::GetInstance(const Marshaling_C_API_IdentityConfig& native) {
    // The constructor takes its values by position, and the last two are both booleans. Swapping
    // them would still compile and exchange cloud storage with the account importer.
    return IdentityConfig(BlittableBoolean::FromByte(native.retriesEnabled).Value(), native.retryInterval,
                          BlittableBoolean::FromByte(native.cloudStorageEnabled).Value(),
                          BlittableBoolean::FromByte(native.accountImporterEnabled).Value());
}

// --- IdentityConnectionData -----------------------------------------------------------

std::int32_t IdentityConnectionData::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(CoreUserId));
    hash.Add(Raw(AuthenticationMethod));
    hash.Add(Raw(ConnectionState));
    hash.Add(Raw(ConnectionResultCode));
    // The fields passed without Of or Raw are ones Add takes directly: the sign-in numbers and the
    // optional text.
    hash.Add(SignInSource);
    hash.Add(SignInClient);
    hash.Add(SessionKey);
    return hash.Value();
}

Marshaling_C_API_IdentityConnectionData IdentityConnectionData::Writer::AllocAndMarshalToCApiStruct(
    MultiLevelStructAllocator& allocator) const {
    // The section covers the fixed 40-byte struct only. The session key's text is not counted
    // here; it is handed to the allocator separately, after Alloc.
    allocator.CalculateBufferSection<Marshaling_C_API_IdentityConnectionData>(&source);
    allocator.Alloc();
    auto native = Zeroed<Marshaling_C_API_IdentityConnectionData>();
    native.coreUserId = source.CoreUserId;
    native.authenticationMethod = Raw(source.AuthenticationMethod);
    native.connectionState = Raw(source.ConnectionState);
    native.connectionResultCode = Raw(source.ConnectionResultCode);
    native.signInSource = source.SignInSource;
    native.signInClient = source.SignInClient;
    // The struct is still a local at this point. The pointer must be set before WriteOne, since
    // that copies the struct into the buffer and returns what it reads back.
    native.sessionKey = Text(allocator, source.SessionKey);
    return WriteOne(&source, allocator, native);
}

IdentityConnectionData IdentityConnectionData::MarshalingReader::GetInstance(
    const Marshaling_C_API_IdentityConnectionData& native) {
    IdentityConnectionData data;
    data.CoreUserId = native.coreUserId;
    // The casts do not check that the number has a declared enumerator, so a value from a newer
    // library can come through. Code that switches on these enums needs a default branch.
    data.AuthenticationMethod = static_cast<IdentityAuthenticationMethod>(native.authenticationMethod);
    data.ConnectionState = static_cast<IdentityConnectionState>(native.connectionState);
    data.ConnectionResultCode = static_cast<IdentityResult>(native.connectionResultCode);
    data.SignInSource = native.signInSource;
    data.SignInClient = native.signInClient;
    data.SessionKey = Copy(native.sessionKey);
    return data;
}

std::optional<IdentityConnectionData> IdentityConnectionData::MarshalingReader::GetInstance(const NativeAddress address) {
    const auto native = IntPtrExtensions::AsStruct<Marshaling_C_API_IdentityConnectionData>(address);
    // Wrapping the record in std::optional gives both branches one type; a bare record and nullopt
    // have none in common. The dereferenced struct selects the overload above, so this does not
    // call itself.
    return native ? std::optional(GetInstance(*native)) : std::nullopt;
}

std::vector<IdentityConnectionData> IdentityConnectionData::MarshalingReader::GetArray(const NativeAddress address,
                                                                                      const std::int32_t count) {
    return ReadArray<IdentityConnectionData, Marshaling_C_API_IdentityConnectionData>(address, count);
}

// --- IdentityAccountData --------------------------------------------------------------

std::int32_t IdentityAccountData::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(RecordHash::Of(UserId));
    // Absent texts add nothing and leave no mark of their position. A record with only Name set to
    // some text therefore hashes like one with only EmailAddress set to it; equality still tells
    // them apart.
    hash.Add(Name);
    hash.Add(EmailAddress);
    hash.Add(Pic);
    hash.Add(Pic100);
    hash.Add(Raw(AuthenticationMethod));
    return hash.Value();
}

Marshaling_C_API_IdentityAccountData IdentityAccountData::Writer::AllocAndMarshalToCApiStruct(
    MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_IdentityAccountData>(&source);
    allocator.Alloc();
    auto native = Zeroed<Marshaling_C_API_IdentityAccountData>();
    native.userId = source.UserId;
    // Each text gets its own pointer, so the returned struct leads to up to four separate pieces
    // of memory. Copying the struct copies these pointers and not the texts.
    native.name = Text(allocator, source.Name);
    native.emailAddress = Text(allocator, source.EmailAddress);
    native.pic = Text(allocator, source.Pic);
    native.pic100 = Text(allocator, source.Pic100);
    native.authenticationMethod = Raw(source.AuthenticationMethod);
    return WriteOne(&source, allocator, native);
}

IdentityAccountData IdentityAccountData::MarshalingReader::GetInstance(const Marshaling_C_API_IdentityAccountData& native) {
    IdentityAccountData data;
    data.UserId = native.userId;
    // Each text is copied on its own, so the native account may be released once this function has
    // returned.
    data.Name = Copy(native.name);
    data.EmailAddress = Copy(native.emailAddress);
    data.Pic = Copy(native.pic);
    data.Pic100 = Copy(native.pic100);
    data.AuthenticationMethod = static_cast<IdentityAuthenticationMethod>(native.authenticationMethod);
    return data;
}

std::optional<IdentityAccountData> IdentityAccountData::MarshalingReader::GetInstance(const NativeAddress address) {
    const auto native = IntPtrExtensions::AsStruct<Marshaling_C_API_IdentityAccountData>(address);
    return native ? std::optional(GetInstance(*native)) : std::nullopt;
}

std::vector<IdentityAccountData> IdentityAccountData::MarshalingReader::GetArray(const NativeAddress address,
                                                                                const std::int32_t count) {
    return ReadArray<IdentityAccountData, Marshaling_C_API_IdentityAccountData>(address, count);
}

// --- IdentityAuthenticationInfo -------------------------------------------------------

std::int32_t IdentityAuthenticationInfo::GetHashCode() const noexcept {
    // With raw values 1 and 2 the rule gives 2 * 397 ^ 1 = 795, then 795 * 397 ^ 2 = 315613.
    // Swapped values give 792 and then 314425, so the order of the fields counts.
    RecordHash hash;
    hash.Add(Raw(AuthMethod));
    hash.Add(Raw(LinkStatus));
    return hash.Value();
}

IdentityAuthenticationInfo IdentityAuthenticationInfo::MarshalingReader::GetInstance(
    const Marshaling_C_API_IdentityAuthenticationInfo& native) {
    // Aggregate initialization follows the declaration order in the header, so reordering the
    // members there means changing this line as well.
    return IdentityAuthenticationInfo{static_cast<IdentityAuthenticationMethod>(native.authMethod),
                                      static_cast<IdentityLinkStatus>(native.linkStatus)};
}

std::optional<IdentityAuthenticationInfo> IdentityAuthenticationInfo::MarshalingReader::GetInstance(
    const NativeAddress address) {
    const auto native = IntPtrExtensions::AsStruct<Marshaling_C_API_IdentityAuthenticationInfo>(address);
    return native ? std::optional(GetInstance(*native)) : std::nullopt;
}

std::vector<IdentityAuthenticationInfo> IdentityAuthenticationInfo::MarshalingReader::GetArray(
    const NativeAddress address, const std::int32_t count) {
    return ReadArray<IdentityAuthenticationInfo, Marshaling_C_API_IdentityAuthenticationInfo>(address, count);
}

// --- IdentityAuthenticationInfoList ---------------------------------------------------

std::int32_t IdentityAuthenticationInfoList::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Count);
    if (AuthInfos) {
        // The entry goes in as one number, its own finished hash. A list with Count 1 and no entry
        // stops at 2 * 397 ^ 1 = 795.
        hash.Add(AuthInfos->GetHashCode());
    }
    return hash.Value();
}

NativeAddress IdentityAuthenticationInfoList::Writer::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_IdentityAuthenticationInfoList>(&source);
    if (source.AuthInfos) {
        // Both sections must be calculated before the single Alloc, 16 bytes for the list and 8
        // for the entry. The entry lies behind Count inside the source, so its address differs
        // from that of the list and the two keys cannot clash.
        allocator.CalculateBufferSection<Marshaling_C_API_IdentityAuthenticationInfo>(&*source.AuthInfos);
    }
    allocator.Alloc();
    auto list = Zeroed<Marshaling_C_API_IdentityAuthenticationInfoList>();
    list.count = source.Count;
    if (source.AuthInfos) {
        const NativeAddress entry = allocator.GetAddress(&*source.AuthInfos);
        // Links the list to the entry's place in the buffer, not to the C++ object. Without an
        // entry this is skipped and the pointer stays null from Zeroed.
        list.authInfos = static_cast<Marshaling_C_API_IdentityAuthenticationInfo*>(Marshaling::ToPointer(entry));
        MemoryTransfer::Write(Marshaling_C_API_IdentityAuthenticationInfo{Raw(source.AuthInfos->AuthMethod),
                                                                          Raw(source.AuthInfos->LinkStatus)},
                              entry);
    }
    const NativeAddress address = allocator.GetAddress(&source);
    // Written last, once the entry pointer is set, because the buffer receives a copy and later
    // changes to the local would not reach it.
    MemoryTransfer::Write(list, address);
    return address;
}

Marshaling_C_API_IdentityAuthenticationInfoList IdentityAuthenticationInfoList::Writer::AllocAndMarshalToCApiStruct(
    MultiLevelStructAllocator& allocator) const {
    // Returns a copy of the list struct, but its entry pointer still leads into the allocator's
    // buffer. The allocator must outlive the use of the copy.
    return MemoryTransfer::Read<Marshaling_C_API_IdentityAuthenticationInfoList>(MarshalingAllocMemory(allocator));
}

IdentityAuthenticationInfoList IdentityAuthenticationInfoList::MarshalingReader::GetInstance(
    const Marshaling_C_API_IdentityAuthenticationInfoList& native) {
    IdentityAuthenticationInfoList list;
    list.Count = native.count;
    // Only the first entry is read, whatever the count.
    list.AuthInfos = IdentityAuthenticationInfo::MarshalingReader::GetInstance(Marshaling::ToAddress(native.authInfos));
    return list;
}

std::optional<IdentityAuthenticationInfoList> IdentityAuthenticationInfoList::MarshalingReader::GetInstance(
    const NativeAddress address) {
    const auto native = IntPtrExtensions::AsStruct<Marshaling_C_API_IdentityAuthenticationInfoList>(address);
    // An absent list gives nullopt, which differs from a list that is present but has no entry in
    // AuthInfos.
    return native ? std::optional(GetInstance(*native)) : std::nullopt;
}

// --- IdentityAuthenticationMergeStatusData and IdentityData ---------------------------

std::int32_t IdentityAuthenticationMergeStatusData::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Raw(AuthenticationMethod));
    hash.Add(Raw(MergeStatus));
    // The two ids are hashed in a fixed order, so a merge from 5 to 7 and one from 7 to 5 normally
    // get different hashes.
    hash.Add(RecordHash::Of(OldCuid));
    hash.Add(RecordHash::Of(NewCuid));
    return hash.Value();
}

IdentityAuthenticationMergeStatusData IdentityAuthenticationMergeStatusData::MarshalingReader::GetInstance(
    const Marshaling_C_API_IdentityAuthenticationMergeStatusData& native) {
    // The values go in by position. The last two are both 64-bit ids, so exchanging them would
    // compile and silently reverse the direction of the merge.
    return IdentityAuthenticationMergeStatusData{static_cast<IdentityAuthenticationMethod>(native.authenticationMethod),
                                                 static_cast<AuthenticationMergeStatus>(native.mergeStatus),
                                                 native.oldCuid, native.newCuid};
}

std::int32_t IdentityData::GetHashCode() const noexcept {
    RecordHash hash;
    // Of turns the 64-bit id into the 32-bit number that Add takes, so different ids can share a
    // hash and equality has to decide.
    hash.Add(RecordHash::Of(CoreUserId));
    hash.Add(Raw(AuthenticationMethod));
    return hash.Value();
}

IdentityData IdentityData::MarshalingReader::GetInstance(const Marshaling_C_API_IdentityData& native) {
    // The C struct holds no pointers, so the result is complete by itself and needs nothing from
    // the library afterwards.
    return IdentityData{native.coreUserId, static_cast<IdentityAuthenticationMethod>(native.authenticationMethod)};
}

}  // namespace Vesk::RUVO::Identity::Data
