#pragma once
// The SDK's lifecycle pump: the persistent object "[RUVO] Lifecycle", whose component pumps
// the native task queue every frame and reports the app start once, at creation, before
// its first Update.
//
// RuvoLifecycle forwards to the modules it was given; each may be null (switched off or
// not in this build), and a module without a native instance is skipped.
#include <memory>
#include <string>

#include <Engine/Behaviour.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>

#include "Vesk/RUVO/AndroidLifecycle/API/IAndroidLifecycle.hpp"
#include "Vesk/RUVO/LifecycleTracking/API/ILifecycleTracking.hpp"
#include "Vesk/RUVO/TaskQueue/API/ITaskQueue.hpp"
#include "Vesk/RUVOInitializer/Instantiation/RuvoInstantiator.hpp"

namespace Vesk::RUVOInitializer {

class RUVO;

class IRuvoLifecycle {
public:
    virtual ~IRuvoLifecycle() = default;
    virtual void OnAppStart() = 0;
    virtual void OnAppFocus(bool hasFocus) = 0;
    virtual void Update() = 0;
};

class RuvoLifecycle final : public IRuvoLifecycle {
public:
    RuvoLifecycle(std::string appVersion, std::shared_ptr<::Vesk::RUVO::TaskQueue::API::ITaskQueue> taskQueue,
                  std::shared_ptr<::Vesk::RUVO::LifecycleTracking::API::ILifecycleTracking> lifecycleTracking,
                  std::shared_ptr<::Vesk::RUVO::AndroidLifecycle::API::IAndroidLifecycle> androidLifecycle);

    // Flushes the Android lifecycle's cached events, then reports the app start to a usable
    // lifecycle tracking.
    void OnAppStart() override;
    // Only a gain of focus is reported.
    void OnAppFocus(bool hasFocus) override;
    // ProcessTasks of a usable task queue.
    void Update() override;

    const std::string& AppVersion() const noexcept { return appVersion_; }

private:
    std::string appVersion_;
    std::shared_ptr<::Vesk::RUVO::TaskQueue::API::ITaskQueue> taskQueue_;
    std::shared_ptr<::Vesk::RUVO::LifecycleTracking::API::ILifecycleTracking> lifecycleTracking_;
    std::shared_ptr<::Vesk::RUVO::AndroidLifecycle::API::IAndroidLifecycle> androidLifecycle_;
};

// The engine component of "[RUVO] Lifecycle": survives scene loads and forwards the frame
// and focus changes.
class RuvoEngineLifecycle final : public Engine::Behaviour {
public:
    void Awake() override;
    // Stores the forwarder and reports the app start at once.
    void Init(std::shared_ptr<IRuvoLifecycle> lifecycle);
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    std::shared_ptr<IRuvoLifecycle> lifecycle_;
};

class RuvoLifecycleProvider {
public:
    static constexpr const char* ObjectName = "[RUVO] Lifecycle";

    RuvoLifecycleProvider(std::string appVersion, std::shared_ptr<RUVO> registry);

    // Built on first use from the registry's TaskQueue, LifecycleTracking and
    // AndroidLifecycle accessors, then cached.
    const std::shared_ptr<IRuvoLifecycle>& Lifecycle();
    void CreateDefaultLifecycleHandler();
    // Destroys the object when its component still exists; otherwise does nothing.
    void DestroyDefaultLifecycleHandler();
    bool HasLifecycleObject() const noexcept { return static_cast<bool>(component_); }

private:
    std::string appVersion_;
    std::shared_ptr<RUVO> registry_;
    std::shared_ptr<IRuvoLifecycle> lifecycle_;
    Engine::Ref<Engine::GameObject> object_;
    Engine::Ref<RuvoEngineLifecycle> component_;
};

}  // namespace Vesk::RUVOInitializer
