#pragma once
// The dependencies a stand-in was instantiated with, in its parameter order, kept so a test
// can check that each library is handed its dependencies in the order its C header gives.
// RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY exports "ruvo_<prefix>_standin_dependency(instance,
// index)": the index-th one, null past the last.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Export.hpp"

namespace StandinCore {

class Dependencies {
public:
    Dependencies() = default;
    Dependencies(const std::initializer_list<void*> dependencies) : dependencies_(dependencies) {}

    void* At(const std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < dependencies_.size()
                   ? dependencies_[static_cast<std::size_t>(index)]
                   : nullptr;
    }

private:
    std::vector<void*> dependencies_;
};

}  // namespace StandinCore

#define RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(prefix, Module, Impl)                                          \
    RUVO_STANDIN_EXPORT void* ruvo_##prefix##_standin_dependency(const Module* const instance,            \
                                                                  const int32_t index) {                  \
        return StandinCore::SelfOf<Impl>(instance->state).dependencies.At(index);                         \
    }
