#pragma once
// The unzip module, excluded from this build: the class and its C types stay declared,
// no native library is bound, and the constructor always throws "The Libzip Module has
// been excluded from the build using the preprocessing directive 'EXCLUDE_RUVO_LIBZIP'
// and cannot be instantiated.".
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::Libzip::API {

struct LibzipState {
    void* impl;
    void* internalRuvoData;
};

struct LibzipApi {
    void* unzip;
};

struct LibzipModule {
    LibzipState state;
    LibzipApi api;
};

struct LibzipDescriptor {
    static constexpr std::string_view ModuleName = "Libzip";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger,
                                                                 ModuleApiBase::ModuleType::FileSystem};
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_LIBZIP";
};

class Libzip : public ModuleApiBase::RuvoModule {
public:
    using Descriptor = LibzipDescriptor;

    Libzip(const ModuleApiBase::IRuvoModule* logger, const ModuleApiBase::IRuvoModule* fs);
};

}  // namespace Vesk::RUVO::Libzip::API
