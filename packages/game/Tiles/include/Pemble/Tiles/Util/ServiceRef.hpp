#pragma once
// ServiceRef<I>: a link to a service reached through its interface, kept across frames.
// When the service is an engine object (the audio service is a component), the link
// reads as absent the moment that object is destroyed, like a Ref<T>; a service that is
// no engine object (a plain one, a test's recorder) stays for as long as its owner keeps it.
#include "Engine/Object.hpp"
#include "Engine/Ref.hpp"

namespace Pemble::Tiles {

template <typename I>
class ServiceRef {
public:
    ServiceRef() = default;
    ServiceRef(I* service) noexcept  // NOLINT: implicit on purpose
        : service_(service), object_(dynamic_cast<Engine::Object*>(service)), isEngineObject_(object_.Unchecked() != nullptr) {}

    I* Get() const noexcept {
        if (service_ == nullptr || (isEngineObject_ && !object_)) {
            return nullptr;
        }
        return service_;
    }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    I* operator->() const noexcept { return Get(); }

private:
    I* service_ = nullptr;
    Engine::Ref<Engine::Object> object_;
    bool isEngineObject_ = false;
};

}  // namespace Pemble::Tiles
