#pragma once
// The engine's internal state: every scene object, the behaviour list the frame walks,
// deferred destruction, routines and the frame phase. One instance, reset by Engine::Reset.
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Routine.hpp"

namespace Engine {

enum class FramePhase { Idle, Input, FixedStep, PostFixedStep, Update, Routines, LateUpdate, Render, EndOfFrame };

struct RoutineState;

class World {
public:
    static World& Get();

    // --- Objects ---
    GameObject& NewGameObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    void RegisterBehaviour(Behaviour& behaviour);
    void OnComponentAttached(GameObject& object, Component& component);

    // Recomputes activeInHierarchy under `object` and runs the callbacks of the changes.
    void RefreshActive(GameObject& object);
    void SetBehaviourEnabled(Behaviour& behaviour, bool enabled);

    void Destroy(Object& object);
    void DestroyImmediate(Object& object);
    // Runs the teardown of everything marked destroyed (end of frame).
    void FlushDestroyed();

    // Template building holds activation until the whole tree exists.
    void SuspendActivation() { ++activationSuspended_; }
    void ResumeActivation();

    // --- Callbacks of the frame ---
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void BroadcastFocus(bool hasFocus);
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // --- Routines ---
    Coroutine StartRoutine(Behaviour& owner, std::shared_ptr<IEnumerator> enumerator);
    void StopRoutine(const Behaviour& owner, std::uint64_t id);
    void StopRoutinesOf(const Behaviour& owner);
    bool IsRoutineRunning(std::uint64_t id) const;
    void ResumeRoutines(FramePhase phase);
    std::size_t RoutineCount() const;

    // --- State ---
    FramePhase phase = FramePhase::Idle;
    std::uint64_t fixedStepIndex = 0;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    // Destroys everything (OnDisable/OnDestroy run) and clears the lists.
    void Clear();

private:
    World();
    ~World();

    void MarkTree(GameObject& object);
    void MarkComponent(Component& component);
    void TearDownTree(GameObject& object);
    void DisableTree(GameObject& object);
    void DestroyCallbacksTree(GameObject& object);
    void FreeTree(GameObject& object);
    void TearDownComponent(Component& component);
    // Drops an object or component about to be freed from both destroy lists.
    void ForgetFreed(Object& freed);
    void FreeComponent(Component& component);
    void RemoveFromOwnerLists(GameObject& object);
    void RefreshActive(GameObject& object, bool parentActive);
    void Activate(Behaviour& behaviour);
    void Deactivate(Behaviour& behaviour);
    void CallEnable(Behaviour& behaviour);
    void CallDisable(Behaviour& behaviour);
    void Compact();
    // Sends a frame message to every running, started behaviour among those present when
    // the phase began: ones added meanwhile first get it next frame.
    void RunStarted(const char* where, void (Behaviour::*message)());
    // Sends an application message to every running behaviour, ones added meanwhile too.
    template <typename Call>
    void BroadcastToRunning(const char* where, Call&& call);
    bool Step(RoutineState& routine);
    bool IsDue(const RoutineState& routine, FramePhase phase) const;
    void SetWait(RoutineState& routine, const YieldInstruction& instruction);
    void EndRoutine(RoutineState& routine);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<Behaviour>> startBatch_;
    std::vector<Object*> pendingDestroy_;
    std::vector<Object*> destroyBatch_;
    std::vector<GameObject*> suspendedRoots_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::uint64_t nextRoutineId_ = 1;
    int activationSuspended_ = 0;
    bool needsCompaction_ = false;
};

// Logs an exception thrown by a callback or routine, naming the object.
void LogCallbackException(const std::exception_ptr& error, const Object* context, const char* where);

}  // namespace Engine
