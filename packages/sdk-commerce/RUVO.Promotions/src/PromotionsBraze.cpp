/*
 * Implements hashing and marshaling for the promotions config, and a module constructor that only
 * throws. The hash, the native writer and the reader each name the four fields by hand, so a new
 * field has to be added in each of them as well as in the constructor.
 */
#include "Vesk/RUVO/Promotions/API/PromotionsBraze.hpp"

#include <cstring>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"

namespace Vesk::RUVO::Promotions {

namespace Marshaling = ModuleApiBase::Marshaling;

namespace Data {

PromotionsBrazeConfig::PromotionsBrazeConfig(const std::uint8_t minIgpTriggerInterval,
                                             const PromotionsBrazeIgpOrientation forcedIgpOrientation,
                                             const bool enableAnimation, const std::int64_t triggerResponseTimeout)
    : MinIgpTriggerInterval(minIgpTriggerInterval),
      ForcedIgpOrientation(forcedIgpOrientation),
      EnableAnimation(enableAnimation),
      TriggerResponseTimeout(triggerResponseTimeout) {}

std::int32_t PromotionsBrazeConfig::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(static_cast<std::int32_t>(MinIgpTriggerInterval));
    hash.Add(static_cast<std::int32_t>(ForcedIgpOrientation));
    hash.Add(Marshaling::RecordHash::Of(EnableAnimation));
    hash.Add(Marshaling::RecordHash::Of(TriggerResponseTimeout));
    return hash.Value();
}

// Zeroing comes before the assignments because the three bytes after minIgpTriggerInterval and the
// gap before triggerResponseTimeout belong to no field. Without it they would carry indeterminate
// values into the buffer.
Marshaling_C_API_PromotionsBrazeConfig PromotionsBrazeConfig::CreateNativeBase() const {
    Marshaling_C_API_PromotionsBrazeConfig native;
    std::memset(static_cast<void*>(&native), 0, sizeof native);  // the fill is written as zero
    native.minIgpTriggerInterval = MinIgpTriggerInterval;
    native.forcedIgpOrientation = static_cast<std::int32_t>(ForcedIgpOrientation);
    native.enableAnimation = EnableAnimation;
    native.triggerResponseTimeout = TriggerResponseTimeout;
    return native;
}

// The section is registered under this object's address, then Alloc runs, and GetAddress finds the
// place to write with the same key. The steps cannot be swapped.
Marshaling::NativeAddress PromotionsBrazeConfig::MarshalingAllocMemory(Marshaling::MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_PromotionsBrazeConfig>(this);
    allocator.Alloc();
    Marshaling::MemoryTransfer::Write(CreateNativeBase(), allocator.GetAddress(this));
    return allocator.Address();
}

// The orientation is cast as it stands: a native 2 becomes LANDSCAPE, while a 7 stays 7 and
// matches no named constant.
PromotionsBrazeConfig PromotionsBrazeConfig::MarshalingReader::GetInstance(const Marshaling_C_API_PromotionsBrazeConfig& native) {
    return PromotionsBrazeConfig(native.minIgpTriggerInterval,
                                 static_cast<PromotionsBrazeIgpOrientation>(native.forcedIgpOrientation),
                                 native.enableAnimation.Value(), native.triggerResponseTimeout);
}

}  // namespace Data

namespace API {

PromotionsBraze::PromotionsBraze(Dependency, Dependency, Dependency, Dependency, Dependency, Dependency, Dependency,
                                 Dependency, Dependency, Dependency, Dependency, Dependency,
                                 const std::optional<std::string>&, const std::optional<std::string>&,
                                 const std::optional<std::string>&, const Data::PromotionsBrazeConfig&) {
    // The parameters are unnamed and unread, so null dependencies lead to the same exception as
    // valid ones.
    ModuleApiBase::ThrowExcludedFromBuild(Descriptor::ModuleName, Descriptor::ExclusionDirective);
}

}  // namespace API

}  // namespace Vesk::RUVO::Promotions
