/*
 * Two behaviours log a line when the scene loader raises OnInit, and a third turns its object
 * every frame. Envelope and Gameplay find the loader through the ServiceLocator singleton, add
 * their handler in Awake and take it off again in OnDestroy, in both cases only if a loader is
 * there.
 */
#include <Engine/Debug.hpp>
#include <Engine/Time.hpp>
#include <Engine/Transform.hpp>

#include "Proto/ServiceLocator.hpp"

namespace Proto {

ServiceLocator& ServiceLocator::Instance() {
    static ServiceLocator instance;
    return instance;
}

using LoaderRef = Engine::Ref<MultiSceneLoader::SceneLoader>;

LoaderRef Envelope::SceneLoader() const { return ServiceLocator::Instance().GetService<LoaderRef>(); }
void Envelope::Awake() {
    if (const LoaderRef loader = SceneLoader()) {
        loader->OnInit.Add(Runtime::Delegate<void()>::Bind<&Envelope::OnInit>(this));
    }
}
void Envelope::OnDestroy() {
    if (const LoaderRef loader = SceneLoader()) {
        // The delegate is built anew here, so it has to name the same method and object as the one
        // added in Awake.
        loader->OnInit.Remove(Runtime::Delegate<void()>::Bind<&Envelope::OnInit>(this));
    }
}
void Envelope::OnInit() { Engine::Debug::Log("Envelope - OnInit"); }

LoaderRef Gameplay::SceneLoader() const { return ServiceLocator::Instance().GetService<LoaderRef>(); }
void Gameplay::Awake() {
    if (const LoaderRef loader = SceneLoader()) {
        loader->OnInit.Add(Runtime::Delegate<void()>::Bind<&Gameplay::OnInit>(this));
    }
}
void Gameplay::OnDestroy() {
    if (const LoaderRef loader = SceneLoader()) {
        loader->OnInit.Remove(Runtime::Delegate<void()>::Bind<&Gameplay::OnInit>(this));
    }
}
void Gameplay::OnInit() { Engine::Debug::Log("Gameplay - OnInit"); }

void AutoRotate::Update() {
    // Frame time makes the speed independent of the frame rate: a RotationSpeed of 90 over a 0.02
    // s frame turns 1.8.
    transform().Rotate(Engine::Vector3(0.0f, RotationSpeed * Engine::Time::deltaTime(), 0.0f), Engine::Space::Self);
}

}  // namespace Proto
