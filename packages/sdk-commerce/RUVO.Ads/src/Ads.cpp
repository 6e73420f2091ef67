/*
 * Converts the ads configuration to and from its native struct, hashes it, and defines the module
 * constructor that refuses to run. MarshalingAllocMemory drives the write: a section is reserved
 * for the config, the allocator allocates, the struct is copied in, and the address is returned.
 * That order matters because the copy asks for the address of a section that must already be
 * reserved and allocated.
 */
#include "Vesk/RUVO/Ads/API/Ads.hpp"

#include <cstring>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"

namespace Vesk::RUVO::Ads {

namespace Marshaling = ModuleApiBase::Marshaling;

namespace Data {

AdsConfig::AdsConfig(const std::int32_t appId, std::optional<std::string> appVersion,
                     std::optional<std::string> mediationApiKey, const bool didLastSessionCrash,
                     const bool lazyInitialization)
    : AppId(appId),
      AppVersion(std::move(appVersion)),
      MediationApiKey(std::move(mediationApiKey)),
      DidLastSessionCrash(didLastSessionCrash),
      LazyInitialization(lazyInitialization) {}

// Covers the same five fields that equality compares, so equal configs get equal hashes.
std::int32_t AdsConfig::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(AppId);
    hash.Add(AppVersion);
    hash.Add(MediationApiKey);
    hash.Add(Marshaling::RecordHash::Of(DidLastSessionCrash));
    hash.Add(Marshaling::RecordHash::Of(LazyInitialization));
    return hash.Value();
}

void AdsConfig::MarshalingAdsConfigWriter::CalculateMemoryBase(Marshaling::MultiLevelStructAllocator& allocator) const {
    // The source pointer names the section, and CopyMemory looks it up by the same pointer; a copy
    // of the config would not find it.
    allocator.CalculateBufferSection<Marshaling_C_API_AdsConfig>(source_);
}

void AdsConfig::MarshalingAdsConfigWriter::CalculateMemory(Marshaling::MultiLevelStructAllocator& allocator,
                                                           const bool calculateBase) const {
    // With false nothing is reserved here, so the caller must have made room for the struct
    // itself.
    if (calculateBase) {
        CalculateMemoryBase(allocator);
    }
}

Marshaling_C_API_AdsConfig AdsConfig::MarshalingAdsConfigWriter::CreateNativeBase(
    Marshaling::MultiLevelStructAllocator& allocator) const {
    Marshaling_C_API_AdsConfig native;
    // Bytes 4 to 7 and 26 to 31 belong to no field, so the assignments below do not touch them;
    // without this step they would carry leftover stack contents along.
    std::memset(static_cast<void*>(&native), 0, sizeof native);  // the fill is written as zero
    native.appId = source_->AppId;
    // The optional is passed whole, so StringToPtr decides how an absent text is represented.
    native.appVersion = static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(source_->AppVersion)));
    native.mediationApiKey = static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(source_->MediationApiKey)));
    native.didLastSessionCrash = source_->DidLastSessionCrash;
    native.lazyInitialization = source_->LazyInitialization;
    return native;
}

void AdsConfig::MarshalingAdsConfigWriter::CopyMemory(Marshaling::MultiLevelStructAllocator& allocator) const {
    Marshaling::MemoryTransfer::Write(CreateNativeBase(allocator), allocator.GetAddress(source_));
}

// The two temporary writers work as one because both point at this config, and so use the same
// section key.
Marshaling::NativeAddress AdsConfig::MarshalingAllocMemory(Marshaling::MultiLevelStructAllocator& allocator) const {
    MarshalingWriter().CalculateMemory(allocator, true);
    allocator.Alloc();
    MarshalingWriter().CopyMemory(allocator);
    return allocator.Address();
}

AdsConfig AdsConfig::MarshalingReader::GetInstance(const Marshaling_C_API_AdsConfig& native) {
    return AdsConfig(native.appId, Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(native.appVersion)),
                     Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(native.mediationApiKey)),
                     native.didLastSessionCrash.Value(), native.lazyInitialization.Value());
}

// No value means there was no struct at all, which differs from a struct whose fields are all
// zero.
std::optional<AdsConfig> AdsConfig::MarshalingReader::GetInstance(const Marshaling::NativeAddress address) {
    if (address == 0) {
        return std::nullopt;
    }
    return GetInstance(Marshaling::MemoryTransfer::Read<Marshaling_C_API_AdsConfig>(address));
}

}  // namespace Data

namespace API {

// The parameters are unnamed because none is used. As the constructor never completes, no Ads
// object comes to exist and its destructor does not run.
Ads::Ads(Dependency, Dependency, Dependency, Dependency, Dependency, Dependency, Dependency, Dependency, Dependency,
         Dependency, Dependency, const Data::AdsConfig&, std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>) {
    ModuleApiBase::ThrowExcludedFromBuild(Descriptor::ModuleName, Descriptor::ExclusionDirective);
}

}  // namespace API

}  // namespace Vesk::RUVO::Ads
