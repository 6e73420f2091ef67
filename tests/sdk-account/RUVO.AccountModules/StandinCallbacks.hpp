#pragma once
// Reaches the C callbacks and user data a passive account stand-in kept of a subscription,
// so a test can answer as the library would, with any user data.
#include <cstdint>
#include <string>

#include <TestSupport/RuvoStandins.hpp>

namespace AccountTest {

template <typename Module>
class Standin {
public:
    Standin(const char* library, std::string prefix) : library_(library), prefix_(std::move(prefix)) {}

    template <typename Function>
    Function Callback(const Vesk::RUVO::ModuleApiBase::IRuvoModule& module, std::int64_t handle, std::int32_t index) const {
        return reinterpret_cast<Function>(
            library_.Get<void* (*)(const Module*, int64_t, int32_t)>(Name("callback").c_str())(Native(module), handle, index));
    }
    void* UserData(const Vesk::RUVO::ModuleApiBase::IRuvoModule& module, std::int64_t handle) const {
        return library_.Get<void* (*)(const Module*, int64_t)>(Name("user_data").c_str())(Native(module), handle);
    }
    std::string Calls(const Vesk::RUVO::ModuleApiBase::IRuvoModule& module) const {
        return library_.Get<const char* (*)(const Module*)>(Name("calls").c_str())(Native(module));
    }
    void FailNextInstantiate() const { library_.Get<void (*)()>(Name("fail_next_instantiate").c_str())(); }
    template <typename Function>
    Function Get(const std::string& entry) const {
        return library_.Get<Function>(Name(entry).c_str());
    }
    // Module must be the C type behind this very module, since the cast checks nothing.
    static const Module* Native(const Vesk::RUVO::ModuleApiBase::IRuvoModule& module) {
        return reinterpret_cast<const Module*>(module.NativeInstancePtr());
    }

private:
    // With prefix "identity" and entry "callback" this gives "ruvo_identity_standin_callback".
    std::string Name(const std::string& entry) const { return "ruvo_" + prefix_ + "_standin_" + entry; }

    TestSupport::StandinLibrary library_;
    std::string prefix_;
};

}  // namespace AccountTest
