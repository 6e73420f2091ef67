/*
 * Compares and hashes the deep-link records and converts them to and from the C structs of the
 * native library. Writing takes two passes over a record: the first counts the non-null elements
 * and reserves a section for the record and each list, the second fills those sections after
 * Alloc. Reading goes the other way, checking each count before its array is read and copying
 * texts into new records. The list helpers keep both directions and the equality and hash rules
 * the same for the three lists.
 */
#include "Vesk/RUVO/Deeplinks/Data/DeeplinksData.hpp"

#include <cmath>
#include <cstddef>
#include <limits>
#include <cstring>
#include <string>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_deeplinks.h"

namespace Vesk::RUVO::Deeplinks::Data {

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::MemoryTransfer;
using Marshaling::RecordHash;

// These sizes pin the layout shared with the library and assume 8-byte pointers. The value takes
// three 8-byte fields and a flag padded to 8, which makes 32.
static_assert(sizeof(Marshaling_C_API_DeeplinksTypedValue) == 32);
static_assert(sizeof(Marshaling_C_API_DeeplinksExecutionDataConfigurationParam) == 48);
// The name pointer takes 8 bytes and the type 4, then 4 bytes of padding bring the value to 16; 16
// + 32 gives the 48 above.
static_assert(offsetof(Marshaling_C_API_DeeplinksExecutionDataConfigurationParam, value) == 16);
static_assert(sizeof(Marshaling_C_API_DeeplinksExecutionDataContextParam) == 16);
static_assert(sizeof(Marshaling_C_API_DeeplinksExecutionData) == 48);
// Each list is a pointer and a 4-byte count padded to 16 bytes, so the third count sits at 2 * 16
// + 8 = 40.
static_assert(offsetof(Marshaling_C_API_DeeplinksExecutionData, serverProvidedContextsCount) == 40);
// Twelve function pointers of 8 bytes make 96; an entry added or dropped would break this check.
static_assert(sizeof(DeeplinksApi) == 96);
static_assert(sizeof(DeeplinksModule) == 112);

namespace {

[[noreturn]] void ThrowNull() {
    throw ::Runtime::NullReferenceException("Object reference not set to an instance of an object.");
}

// Sizes are compared first, so lists of different length are unequal even if the left one holds a
// null. After that the first difference ends the loop: a null on the left throws only if the
// elements before it matched. Two nulls at the same index throw as well, because the left is
// tested first.
template <typename T>
bool ListsEqual(const std::vector<std::shared_ptr<T>>& left, const std::vector<std::shared_ptr<T>>& right) {
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (!left[i]) {
            ThrowNull();
        }
        if (!right[i] || !(*left[i] == *right[i])) {
            return false;
        }
    }
    return true;
}

// Adds element hashes in list order, without the list's length or a separator. A context moved
// from the end of Contexts to the front of ServerProvidedContexts therefore leaves the record's
// hash the same though the records differ; equal records still hash alike.
template <typename T>
void Fold(RecordHash& hash, const std::vector<std::shared_ptr<T>>& list) {
    for (const auto& element : list) {
        if (!element) {
            ThrowNull();
        }
        hash.Add(element->GetHashCode());
    }
}

// Gives the number of elements the writer will emit. Sizing and the count fields both use it, so
// it must skip exactly what the fill loops skip: for a list of a, null, b it gives 2, matching
// slots 0 and 1.
template <typename T>
std::int32_t NonNull(const std::vector<std::shared_ptr<T>>& list) {
    std::int32_t count = 0;
    for (const auto& element : list) {
        count += element ? 1 : 0;
    }
    return count;
}

const char* Write(MultiLevelStructAllocator& allocator, const Text& text) {
    return static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(text)));
}

Text Read(const char* text) { return Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(text)); }

// Hands the count back so it can be checked where it is read. Zero passes, and a negative count is
// the one possible failure because the stated maximum is the largest 32-bit value.
std::int32_t Checked(const char* name, const std::int32_t count) {
    if (count < 0) {
        throw ::Runtime::IndexOutOfRangeException(std::string("Array ") + name + " length is out of range. Length: " +
                                                  std::to_string(count) + ", max length: 2147483647");
    }
    return count;
}

}  // namespace

bool operator==(const DeeplinksTypedValue& left, const DeeplinksTypedValue& right) {
    // The plain comparison already treats +0 and -0 as equal, but NaN never equals itself, so that
    // case needs its own test.
    const bool sameDouble = left.D == right.D || (std::isnan(left.D) && std::isnan(right.D));
    return left.S == right.S && left.I == right.I && sameDouble && left.B == right.B;
}

std::int32_t DeeplinksTypedValue::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(S);
    hash.Add(RecordHash::Of(I));
    // Equal doubles hash alike: every NaN one way, both zeros as +0.
    const double normal = std::isnan(D) ? std::numeric_limits<double>::quiet_NaN() : (D == 0 ? 0.0 : D);
    std::uint64_t bits = 0;
    // Copies the bit pattern, since reading a double through an integer pointer would break the
    // aliasing rules. It must use the normalized value: +0 and -0 differ in their sign bit and
    // would otherwise hash apart.
    std::memcpy(&bits, &normal, sizeof bits);
    hash.Add(RecordHash::Of(bits));
    hash.Add(RecordHash::Of(B));
    return hash.Value();
}

bool operator==(const DeeplinksExecutionDataConfigurationParam& left, const DeeplinksExecutionDataConfigurationParam& right) {
    // Tested before the other fields, so a missing left value throws even when the names already
    // differ or the right value is missing too.
    if (!left.Value) {
        ThrowNull();
    }
    return left.Name == right.Name && left.Type == right.Type && right.Value && *left.Value == *right.Value;
}

std::int32_t DeeplinksExecutionDataConfigurationParam::GetHashCode() const {
    if (!Value) {
        ThrowNull();
    }
    RecordHash hash;
    hash.Add(Name);
    hash.Add(static_cast<std::int32_t>(Type));
    // Goes through the value's own hash, which keeps NaN and signed zeros in step with the
    // equality above.
    hash.Add(Value->GetHashCode());
    return hash.Value();
}

std::int32_t DeeplinksExecutionDataContextParam::GetHashCode() const noexcept {
    RecordHash hash;
    hash.Add(Name);
    hash.Add(Value);
    return hash.Value();
}

// Stops at the first unequal list, so a null element in a later list of the left record is then
// not reached and does not throw.
bool operator==(const DeeplinksExecutionData& left, const DeeplinksExecutionData& right) {
    return ListsEqual(left.Configurations, right.Configurations) && ListsEqual(left.Contexts, right.Contexts) &&
           ListsEqual(left.ServerProvidedContexts, right.ServerProvidedContexts);
}

// The three lists feed one running hash, so their order here is part of the result.
std::int32_t DeeplinksExecutionData::GetHashCode() const {
    RecordHash hash;
    Fold(hash, Configurations);
    Fold(hash, Contexts);
    Fold(hash, ServerProvidedContexts);
    return hash.Value();
}

NativeAddress DeeplinksExecutionData::MarshalingAllocMemory(MultiLevelStructAllocator& allocator) const {
    // Sizing: a configuration without its value fails here, before anything is allocated.
    for (const auto& param : Configurations) {
        if (param && !param->Value) {
            ThrowNull();
        }
    }
    // Sections are announced under the addresses of this record and its lists, and the same
    // pointers are used below to look the sections up. Each announcement has to come before Alloc
    // and each lookup after it.
    allocator.CalculateBufferSection<Marshaling_C_API_DeeplinksExecutionData>(this);
    allocator.CalculateBufferSectionForArray<Marshaling_C_API_DeeplinksExecutionDataConfigurationParam>(&Configurations,
                                                                                                       NonNull(Configurations));
    allocator.CalculateBufferSectionForArray<Marshaling_C_API_DeeplinksExecutionDataContextParam>(&Contexts, NonNull(Contexts));
    allocator.CalculateBufferSectionForArray<Marshaling_C_API_DeeplinksExecutionDataContextParam>(&ServerProvidedContexts,
                                                                                                 NonNull(ServerProvidedContexts));
    allocator.Alloc();

    Marshaling_C_API_DeeplinksExecutionData native;
    // Clears the padding too, such as the 4 bytes after each count, so no leftover stack bytes are
    // copied into the native memory.
    std::memset(&native, 0, sizeof native);
    native.configurations = static_cast<Marshaling_C_API_DeeplinksExecutionDataConfigurationParam*>(
        Marshaling::ToPointer(allocator.GetAddress(&Configurations)));
    native.configurationsCount = NonNull(Configurations);
    native.contexts =
        static_cast<Marshaling_C_API_DeeplinksExecutionDataContextParam*>(Marshaling::ToPointer(allocator.GetAddress(&Contexts)));
    native.contextsCount = NonNull(Contexts);
    native.serverProvidedContexts = static_cast<Marshaling_C_API_DeeplinksExecutionDataContextParam*>(
        Marshaling::ToPointer(allocator.GetAddress(&ServerProvidedContexts)));
    native.serverProvidedContextsCount = NonNull(ServerProvidedContexts);
    const NativeAddress address = allocator.GetAddress(this);
    MemoryTransfer::Write(native, address);

    // Counts written elements rather than list positions. Nulls do not advance it, so the array
    // has no gaps and ends exactly at the count stored in the record.
    std::int32_t slot = 0;
    for (const auto& param : Configurations) {
        if (!param) {
            continue;
        }
        Marshaling_C_API_DeeplinksExecutionDataConfigurationParam element;
        std::memset(&element, 0, sizeof element);
        element.name = Write(allocator, param->Name);
        element.type = static_cast<std::int32_t>(param->Type);
        // The four fields of the value are written whatever the type says; the type only tells
        // which one is meant.
        element.value.s = Write(allocator, param->Value->S);
        element.value.i = param->Value->I;
        element.value.d = param->Value->D;
        element.value.b = param->Value->B ? 1 : 0;
        MemoryTransfer::Write(element, allocator.GetAddressInArray<Marshaling_C_API_DeeplinksExecutionDataConfigurationParam>(
                                           &Configurations, slot++));
    }
    // Both context lists share one element layout. The slot restarts for each, and the list
    // pointer doubles as the key its section was announced under.
    for (const auto* list : {&Contexts, &ServerProvidedContexts}) {
        slot = 0;
        for (const auto& param : *list) {
            if (param) {
                const Marshaling_C_API_DeeplinksExecutionDataContextParam element{Write(allocator, param->Name),
                                                                                  Write(allocator, param->Value)};
                MemoryTransfer::Write(element,
                                      allocator.GetAddressInArray<Marshaling_C_API_DeeplinksExecutionDataContextParam>(list, slot++));
            }
        }
    }
    return address;
}

// Builds an independent record. The counts are checked one list at a time, so a bad contexts count
// throws after the configurations were read, and the partly filled record is dropped.
DeeplinksExecutionData DeeplinksExecutionData::MarshalingReader::GetInstanceFromNative(
    const Marshaling_C_API_DeeplinksExecutionData& native) {
    DeeplinksExecutionData record;
    const std::int32_t configurations = Checked("configurations", native.configurationsCount);
    for (const auto& param : MemoryTransfer::ReadArray<Marshaling_C_API_DeeplinksExecutionDataConfigurationParam>(
             Marshaling::ToAddress(native.configurations), configurations)) {
        // A value object is made for each configuration, so records read here meet the non-null
        // rule that equality, hash and writer rely on. The type number is kept as it is, even if
        // it matches no enumerator.
        record.Configurations.push_back(std::make_shared<DeeplinksExecutionDataConfigurationParam>(
            Read(param.name), static_cast<DeeplinksTypedParamType>(param.type),
            std::make_shared<DeeplinksTypedValue>(Read(param.value.s), param.value.i, param.value.d, param.value.b != 0)));
    }
    const std::int32_t contexts = Checked("contexts", native.contextsCount);
    for (const auto& param : MemoryTransfer::ReadArray<Marshaling_C_API_DeeplinksExecutionDataContextParam>(
             Marshaling::ToAddress(native.contexts), contexts)) {
        record.Contexts.push_back(std::make_shared<DeeplinksExecutionDataContextParam>(Read(param.name), Read(param.value)));
    }
    const std::int32_t server = Checked("serverProvidedContexts", native.serverProvidedContextsCount);
    for (const auto& param : MemoryTransfer::ReadArray<Marshaling_C_API_DeeplinksExecutionDataContextParam>(
             Marshaling::ToAddress(native.serverProvidedContexts), server)) {
        record.ServerProvidedContexts.push_back(
            std::make_shared<DeeplinksExecutionDataContextParam>(Read(param.name), Read(param.value)));
    }
    return record;
}

// Address 0 stands for a null record, which is how a handler can be called without execution data.
std::shared_ptr<DeeplinksExecutionData> DeeplinksExecutionData::MarshalingReader::GetInstance(const NativeAddress address) {
    if (address == 0) {
        return nullptr;
    }
    return std::make_shared<DeeplinksExecutionData>(
        GetInstanceFromNative(MemoryTransfer::Read<Marshaling_C_API_DeeplinksExecutionData>(address)));
}

DeeplinksExecutionStepInfo DeeplinksExecutionStepInfo::MarshalingReader::GetInstanceFromNative(
    const Marshaling_C_API_DeeplinksExecutionStepInfo& native) {
    return DeeplinksExecutionStepInfo{Read(native.name)};
}

DeeplinksExecutionStepResult DeeplinksExecutionStepResult::MarshalingReader::GetInstanceFromNative(
    const Marshaling_C_API_DeeplinksExecutionStepResult& native) {
    // The outcome is cast unchecked and the status copied as it is.
    return DeeplinksExecutionStepResult{static_cast<DeeplinksExecutionStepOutcome>(native.outcome), native.status};
}

}  // namespace Vesk::RUVO::Deeplinks::Data
