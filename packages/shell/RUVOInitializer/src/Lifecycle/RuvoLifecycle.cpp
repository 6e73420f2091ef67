/*
 * Drives the SDK from the engine's own callbacks: application start, focus and the per-frame
 * update. The provider builds one lifecycle object from the registry's modules and attaches an
 * engine component to a game object, and that component forwards the callbacks to the lifecycle.
 * Init has to run before the component forwards anything, and each module may be absent.
 */
#include "Vesk/RUVOInitializer/Lifecycle/RuvoLifecycle.hpp"

#include <Engine/Object.hpp>

#include "Vesk/RUVOInitializer/RUVO.hpp"

namespace Vesk::RUVOInitializer {

RuvoLifecycle::RuvoLifecycle(std::string appVersion, std::shared_ptr<::Vesk::RUVO::TaskQueue::API::ITaskQueue> taskQueue,
                             std::shared_ptr<::Vesk::RUVO::LifecycleTracking::API::ILifecycleTracking> lifecycleTracking,
                             std::shared_ptr<::Vesk::RUVO::AndroidLifecycle::API::IAndroidLifecycle> androidLifecycle)
    : appVersion_(std::move(appVersion)),
      taskQueue_(std::move(taskQueue)),
      lifecycleTracking_(std::move(lifecycleTracking)),
      androidLifecycle_(std::move(androidLifecycle)) {}

// Cached Android events are flushed before the start is tracked. Either step is skipped when its
// module is null, and tracking also needs a live native instance.
void RuvoLifecycle::OnAppStart() {
    if (androidLifecycle_) {
        androidLifecycle_->FlushCachedEvents();
    }
    if (lifecycleTracking_ && lifecycleTracking_->IsNativeInstanceAvailable()) {
        auto versions = std::make_shared<::Vesk::RUVO::LifecycleTracking::Data::AppClientModuleVersion>(
            ::Vesk::RUVO::LifecycleTracking::Data::AppClientModuleVersion{std::string(), std::string()});
        lifecycleTracking_->OnAppStart(appVersion_, "", "", versions, 0);
    }
}

// Only gaining focus is reported; a call with false does nothing.
void RuvoLifecycle::OnAppFocus(const bool hasFocus) {
    if (hasFocus && lifecycleTracking_ && lifecycleTracking_->IsNativeInstanceAvailable()) {
        lifecycleTracking_->OnAppGotFocus();
    }
}

// Queued tasks run here, once per engine update, so they stand still while no component is
// updating.
void RuvoLifecycle::Update() {
    if (taskQueue_ && taskQueue_->IsNativeInstanceAvailable()) {
        taskQueue_->ProcessTasks();
    }
}

// Without this a scene change would destroy the object and the updates would stop.
void RuvoEngineLifecycle::Awake() { Engine::Object::DontDestroyOnLoad(gameObject()); }

void RuvoEngineLifecycle::Init(std::shared_ptr<IRuvoLifecycle> lifecycle) {
    lifecycle_ = std::move(lifecycle);
    if (lifecycle_) {
        lifecycle_->OnAppStart();
    }
}

void RuvoEngineLifecycle::Update() {
    if (lifecycle_) {
        lifecycle_->Update();
    }
}

void RuvoEngineLifecycle::OnApplicationFocus(const bool hasFocus) {
    if (lifecycle_) {
        lifecycle_->OnAppFocus(hasFocus);
    }
}

RuvoLifecycleProvider::RuvoLifecycleProvider(std::string appVersion, std::shared_ptr<RUVO> registry)
    : appVersion_(std::move(appVersion)), registry_(std::move(registry)) {}

// The modules are fetched from the registry on the first call, and later calls return the same
// object, so a module registered afterwards is not picked up.
const std::shared_ptr<IRuvoLifecycle>& RuvoLifecycleProvider::Lifecycle() {
    if (!lifecycle_) {
        auto taskQueue = registry_->TaskQueue();
        auto lifecycleTracking = registry_->LifecycleTracking();
        auto androidLifecycle = registry_->AndroidLifecycle();
        lifecycle_ = std::make_shared<RuvoLifecycle>(appVersion_, std::move(taskQueue), std::move(lifecycleTracking),
                                                     std::move(androidLifecycle));
    }
    return lifecycle_;
}

void RuvoLifecycleProvider::CreateDefaultLifecycleHandler() {
    Engine::GameObject& object = Engine::GameObject::Create(ObjectName);
    RuvoEngineLifecycle& component = object.AddComponent<RuvoEngineLifecycle>();
    // Both references are stored before Init, so the object can still be destroyed if starting the
    // lifecycle throws.
    object_ = Engine::Ref<Engine::GameObject>(&object);
    component_ = Engine::Ref<RuvoEngineLifecycle>(&component);
    component.Init(Lifecycle());
}

void RuvoLifecycleProvider::DestroyDefaultLifecycleHandler() {
    if (!component_) {
        return;
    }
    component_ = {};
    if (object_) {
        Engine::Object::Destroy(object_.Get());
    }
    object_ = {};
}

}  // namespace Vesk::RUVOInitializer
