/*
 * Translates between the C++ terms-of-use types and the library's C records and function table.
 * The constructor marshals the config and creates the native instance; later requests fetch the
 * native block and pass its state to a table entry. Subscription data travels the other way: the
 * static callback receives a C record, GetInstance converts it, and Deliver takes the result
 * towards the boxed subscriber.
 */
#include "Vesk/RUVO/TermsOfUse/API/TermsOfUse.hpp"

#include <cstddef>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "ruvo_terms_of_use.h"

namespace Vesk::RUVO::TermsOfUse {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;

namespace Data {

static_assert(sizeof(Marshaling_C_API_TermsOfUseConfig) == 1);
// Pins the 64-bit layout: 8 bytes for the text pointer, then two 4-byte numbers at 8 and 12,
// making 16. With 4-byte pointers the build stops here instead of misreading fields.
static_assert(sizeof(Marshaling_C_API_TermsOfUseData) == 16);
static_assert(offsetof(Marshaling_C_API_TermsOfUseData, status) == 8);
static_assert(offsetof(Marshaling_C_API_TermsOfUseData, result) == 12);

std::int32_t TermsOfUseConfig::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(Marshaling::RecordHash::Of(UseCloudstorage));
    return hash.Value();
}

Marshaling_C_API_TermsOfUseConfig TermsOfUseConfig::Writer::AllocAndMarshalToCApiStruct(
    Marshaling::MultiLevelStructAllocator& allocator) const {
    // The order matters: reserve the section, allocate the buffer, then look up the address. The
    // source's own address is the key, so both calls must use the same object.
    allocator.CalculateBufferSection<Marshaling_C_API_TermsOfUseConfig>(&source);
    allocator.Alloc();
    const Marshaling::NativeAddress address = allocator.GetAddress(&source);
    Marshaling::MemoryTransfer::Write(
        Marshaling_C_API_TermsOfUseConfig{Marshaling::BlittableBoolean(source.UseCloudstorage).byteValue},
        address);
    // Reads the byte just written back out, so the caller gets the record by value and not a
    // pointer into the allocator's buffer.
    return Marshaling::MemoryTransfer::Read<Marshaling_C_API_TermsOfUseConfig>(address);
}

// Takes in the same three members that operator== compares, so equal records feed the hash equal
// input.
std::int32_t TermsOfUseData::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(Data);
    hash.Add(static_cast<std::int32_t>(Status));
    hash.Add(static_cast<std::int32_t>(Result));
    return hash.Value();
}

TermsOfUseData TermsOfUseData::MarshalingReader::GetInstance(const Marshaling_C_API_TermsOfUseData& native) {
    // The numbers are cast without a range check: a status of 9 stays 9, although no enumerator
    // has that value.
    return TermsOfUseData{Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(native.data)),
                          static_cast<TermsOfUseStatus>(native.status),
                          static_cast<TermsOfUseResult>(native.result)};
}

}  // namespace Data

namespace API {

TermsOfUse::TermsOfUse(Dependency logger, Dependency deviceInfo, Dependency jsonRpc,
                       Dependency trackingIdProvider, Dependency fileSystem, Dependency rootDirProvider,
                       Dependency urlProvider, Dependency cuidProvider, Dependency sessionKeyProvider,
                       Dependency cloudStorage, const Data::TermsOfUseConfig& config,
                       DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling_C_API_TermsOfUseConfig nativeConfig =
        config.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    // The ten modules have one type and could be swapped unnoticed, so keep the descriptor's
    // order. The config follows by value as the last argument.
    Instantiate<decltype(&::ruvo_terms_of_use_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(deviceInfo), NativeInstanceOf(jsonRpc),
        NativeInstanceOf(trackingIdProvider), NativeInstanceOf(fileSystem), NativeInstanceOf(rootDirProvider),
        NativeInstanceOf(urlProvider), NativeInstanceOf(cuidProvider), NativeInstanceOf(sessionKeyProvider),
        NativeInstanceOf(cloudStorage), nativeConfig);
    // Released only after the native call; the one-byte record holds no pointer into the buffer,
    // so nothing passed on refers to it.
    allocator.Dispose();
}

// The subscription is detached at once: the handle comes back unsubscribed.
std::int64_t TermsOfUse::Subscribe(Data::TermsOfUseSubscribeCallback subscribeCallback,
                                   HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(nativeAllocationsHandler, RuvoTermsOfUseApiSubscribeSubscribeCallbackId,
                            Boxed(std::move(subscribeCallback)), std::move(callbackThreadDispatcher),
                            [](const Block& native, void* const userData) {
                                // The handle exists only once subscribe has returned, so it is
                                // kept in a local for unsubscribe and then for the caller.
                                const std::int64_t handle = native.api.subscribe(
                                    native.state, &RuvoTermsOfUseApiSubscribeSubscribeCallback, userData);
                                native.api.unsubscribe(native.state, handle);
                                return handle;
                            });
}

void TermsOfUse::StartRegulationCheck(const std::optional<std::string>& minDisplayVersion) {
    const auto native = Native();
    // An absent version becomes a null pointer, while an empty one stays a valid pointer to "".
    // The pointer borrows the caller's string and is good only while that string lives unchanged.
    native.api.start_regulation_check(native.state, minDisplayVersion ? minDisplayVersion->c_str() : nullptr);
}

Data::TermsOfUseStatus TermsOfUse::GetRegulationStatus() {
    const auto native = Native();
    return static_cast<Data::TermsOfUseStatus>(native.api.get_regulation_status(native.state));
}

void TermsOfUse::AcceptRegulation(const std::optional<std::string>& termsOfUseType) {
    const auto native = Native();
    // Null and empty stay distinct here too, and the text is again borrowed, not copied, by this
    // wrapper.
    native.api.accept_regulation(native.state, termsOfUseType ? termsOfUseType->c_str() : nullptr);
}

// A missing handler or callback ends the call before the record is read.
void TermsOfUse::RuvoTermsOfUseApiSubscribeSubscribeCallback(const Marshaling_C_API_TermsOfUseData data,
                                                             void* const userData) noexcept {
    // The lambda refers to the by-value parameter, so it may run only before this function
    // returns.
    Deliver("TermsOfUse.RuvoTermsOfUseApiSubscribeSubscribeCallback", userData,
            RuvoTermsOfUseApiSubscribeSubscribeCallbackId,
            [&data] { return Data::TermsOfUseData::MarshalingReader::GetInstance(data); });
}

}  // namespace API

}  // namespace Vesk::RUVO::TermsOfUse
