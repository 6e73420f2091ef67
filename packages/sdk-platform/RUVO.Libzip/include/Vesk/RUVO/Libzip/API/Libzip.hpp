#pragma once
// The unzip module, excluded from this build: the class and its C types stay declared,
// no native library is bound, and the constructor always throws "The Libzip Module has
// been excluded from the build using the preprocessing directive 'EXCLUDE_RUVO_LIBZIP'
// and cannot be instantiated.".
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

class Libzip : public ModuleApiBase::RuvoModule {
public:
    Libzip(const ModuleApiBase::IRuvoModule* logger, const ModuleApiBase::IRuvoModule* fs);
    ~Libzip() override = default;
};

}  // namespace Vesk::RUVO::Libzip::API
