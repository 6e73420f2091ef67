/*
 * Forwards each storage operation to an entry of the native function table. A method takes
 * Native(), gets the entry through Bind, and calls it with the instance state first and strings as
 * borrowed C pointers. Loads wrap the native result in a collection whose entries still point at
 * library memory, and FreeCollection later rebuilds the native form to give them back. The bound_
 * slots are shared by all calls on one object, hence atomic.
 */
#include "Vesk/RUVO/Cloudstorage/API/Cloudstorage.hpp"

#include <type_traits>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordWriting.hpp"
#include "ruvo_cloudstorage.h"

namespace Vesk::RUVO::Cloudstorage::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;

namespace {

// Runs before the base loads the library.
void ThrowIfNull(const ModuleApiBase::IRuvoModule* const logger, const ModuleApiBase::IRuvoModule* const activityProvider) {
    // Only the two pointers are checked here, with the same exception for either.
    if (logger == nullptr || activityProvider == nullptr) {
        Marshaling::ThrowNullReference();
    }
}

}  // namespace

// Slot picks the cache position and Member the table field, so the two must name the same
// operation. A wrong pair of equal signatures would compile and call another function.
template <Cloudstorage::Entry Slot, auto Member>
auto Cloudstorage::Bind(const Block& native) {
    using Function = std::remove_cvref_t<decltype(native.api.*Member)>;
    std::atomic<void (*)()>& slot = bound_[static_cast<std::size_t>(Slot)];
    void (*bound)() = slot.load();
    // Two threads may both find the slot empty; each then stores the pointer it read from the
    // table, so no lock is used. Once filled, the slot is not refreshed from the table.
    if (bound == nullptr) {
        bound = reinterpret_cast<void (*)()>(native.api.*Member);
        slot.store(bound);
    }
    // The slot type is only a common storage form. The pointer must be cast back to its real
    // signature before the call, as calling it through the stored type is undefined.
    return reinterpret_cast<Function>(bound);
}

// The comma expression forces the null check to run while the base's argument is evaluated, before
// the base constructor starts. Its value, nullptr, is then passed as the dispatcher.
Cloudstorage::Cloudstorage(const ModuleApiBase::IRuvoModule* const logger,
                           const ModuleApiBase::IRuvoModule* const activityProvider)
    : NativeModule((ThrowIfNull(logger, activityProvider), nullptr)) {
    Instantiate<decltype(&::ruvo_cloudstorage_instantiate_android)>(NativeInstanceOf(logger),
                                                                    NativeInstanceOf(activityProvider));
}

void Cloudstorage::Enable(const bool enableFlag) {
    const auto native = Native();
    Bind<Entry::Enable, &CloudstorageApi::enable>(native.block)(native.state, enableFlag ? 1 : 0);
}

bool Cloudstorage::IsEnabled() {
    const auto native = Native();
    return Bind<Entry::IsEnabled, &CloudstorageApi::is_enabled>(native.block)(native.state) != 0;
}

// No lengths are passed, so a zero byte inside value ends the text for a C reader; SaveBinary is
// the way to keep such bytes.
void Cloudstorage::Save(const std::string& key, const std::string& value, const std::string& index) {
    const auto native = Native();
    Bind<Entry::Save, &CloudstorageApi::save>(native.block)(native.state, key.c_str(), value.c_str(), index.c_str());
}

// The explicit size lets the value contain zero bytes. For a value of 4 bytes, a valueSize of 4
// passes, 3 offers only the first three, and 5 throws before the library is called.
void Cloudstorage::SaveBinary(const std::string& key, const std::string& valueBinary, const std::uint64_t valueSize,
                              const std::string& index) {
    const auto native = Native();
    // The library reads valueSize bytes: never more than the text holds.
    if (valueSize > valueBinary.size()) {
        throw Runtime::ArgumentOutOfRangeException("The size is larger than the value.", "valueSize");
    }
    Bind<Entry::SaveBinary, &CloudstorageApi::save_binary>(native.block)(native.state, key.c_str(), valueBinary.c_str(),
                                                                   valueSize, index.c_str());
}

std::int32_t Cloudstorage::Load(const std::string& key, void* const valueBuffer, const std::uint64_t capacity,
                                std::uint64_t& bufferSize) {
    const auto native = Native();
    // The status code is returned unchanged and not turned into an exception, so callers have to
    // check it. The capacity must be the true size of valueBuffer, as nothing here can verify it.
    return Bind<Entry::Load, &CloudstorageApi::load>(native.block)(native.state, key.c_str(), valueBuffer, capacity,
                                                             &bufferSize);
}

Data::CloudstorageCollection Cloudstorage::LoadIndex(const std::string& index) {
    const auto native = Native();
    // The list of entries is the collection's own, but the bytes behind them are not.
    return Data::CloudstorageCollection::GetInstance(
        Bind<Entry::LoadIndex, &CloudstorageApi::load_index>(native.block)(native.state, index.c_str()));
}

Data::CloudstorageCollection Cloudstorage::LoadAllData() {
    const auto native = Native();
    return Data::CloudstorageCollection::GetInstance(
        Bind<Entry::LoadAllData, &CloudstorageApi::load_all_data>(native.block)(native.state));
}

void Cloudstorage::ClearKey(const std::string& key) {
    const auto native = Native();
    Bind<Entry::ClearKey, &CloudstorageApi::clear_key>(native.block)(native.state, key.c_str());
}

void Cloudstorage::ClearIndexData(const std::string& index) {
    const auto native = Native();
    Bind<Entry::ClearIndexData, &CloudstorageApi::clear_index_data>(native.block)(native.state, index.c_str());
}

void Cloudstorage::ClearData() {
    const auto native = Native();
    Bind<Entry::ClearData, &CloudstorageApi::clear_data>(native.block)(native.state);
}

void Cloudstorage::Wipe() {
    const auto native = Native();
    Bind<Entry::Wipe, &CloudstorageApi::wipe>(native.block)(native.state);
}

void Cloudstorage::FreeCollection(Data::CloudstorageCollection& collection) {
    const auto native = Native();
    // The native form is built anew from the list, since loading kept only the entries and not a
    // header block.
    const Marshaling::NativeAddress block = collection.AllocMemory();
    Bind<Entry::FreeCollection, &CloudstorageApi::free_collection>(native.block)(
        native.state, static_cast<const CloudstorageCollectionNative*>(Marshaling::ToPointer(block)));
    // Frees just the temporary block built above. The list still holds its entries afterwards, but
    // their pointers have been handed back and must not be read.
    collection.Dispose();
}

}  // namespace Vesk::RUVO::Cloudstorage::API
