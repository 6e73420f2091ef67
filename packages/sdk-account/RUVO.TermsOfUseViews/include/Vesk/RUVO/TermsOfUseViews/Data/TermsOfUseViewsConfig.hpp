#pragma once
// The terms-of-use views' configuration: the application's version, 8 bytes in C.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "ruvo_terms_of_use_views.h"

namespace Vesk::RUVO::TermsOfUseViews::Data {

static_assert(sizeof(Marshaling_C_API_TermsOfUseViewsConfig) == 8);

struct TermsOfUseViewsConfig {
    std::optional<std::string> ClientVersion;

    friend bool operator==(const TermsOfUseViewsConfig&, const TermsOfUseViewsConfig&) = default;
    std::int32_t GetHashCode() const noexcept;

    struct Writer {
        const TermsOfUseViewsConfig& source;
        // The text lives in the allocator until it is disposed; a null one is the pointer 0.
        Marshaling_C_API_TermsOfUseViewsConfig AllocAndMarshalToCApiStruct(
            ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;
    };
    Writer MarshalingWriter() const { return Writer{*this}; }
};

}  // namespace Vesk::RUVO::TermsOfUseViews::Data
