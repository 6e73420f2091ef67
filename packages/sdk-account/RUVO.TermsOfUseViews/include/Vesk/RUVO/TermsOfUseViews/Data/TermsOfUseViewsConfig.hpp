#pragma once
// The terms-of-use views' configuration: the application's version, 8 bytes in C. The C
// record is only declared here: the binding's source includes the library's header.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

struct Marshaling_C_API_TermsOfUseViewsConfig;

namespace Vesk::RUVO::TermsOfUseViews::Data {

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
