/*
 * Owns the game objects and drives their behaviours from waking to teardown, along with the
 * routines they start. Activating an object leads to Awake and OnEnable, which queues a Start, and
 * the per-frame update passes skip behaviours that have not started. Destroy only marks and
 * queues, and FlushDestroyed later runs the teardown callbacks and frees the memory. Behaviours
 * and objects remember their slot index, so freeing leaves null slots until Compact closes them.
 * Behaviour callbacks run guarded, so one that throws is logged and the pass goes on.
 */
#include "World.hpp"

#include "Engine/Find.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "Engine/Debug.hpp"
#include "Engine/Time.hpp"
#include "Engine/Transform.hpp"
#include "SceneRegistry.hpp"
#include "TimeState.hpp"

namespace Engine {

// One running routine: a stack of enumerators (nested routines on top) and what the
// top one waits for.
struct RoutineState {
    // FixedStep and EndOfFrame are served in passes of their own; the other kinds are checked in
    // the Routines pass.
    enum class Wait { NextFrame, Seconds, Realtime, Until, While, EndOfFrame, FixedStep, Routine, Custom };

    std::uint64_t id = 0;
    // Not owning. MarkComponent ends the owner's routines before the behaviour is freed, and
    // StartRoutine refuses a destroyed owner.
    Behaviour* owner = nullptr;
    // The back entry is the one being stepped; the ones below wait for it to finish.
    std::vector<std::shared_ptr<IEnumerator>> stack;
    Wait wait = Wait::NextFrame;
    // The frame of the last yield, or for EndOfFrame the first frame whose end may resume the
    // routine.
    int yieldFrame = 0;
    double waitStart = 0.0;
    double waitSeconds = 0.0;
    // The lowest fixedStepIndex at which a FixedStep wait may resume.
    std::uint64_t waitStep = 0;
    std::uint64_t waitRoutine = 0;
    std::function<bool()> predicate;
    std::shared_ptr<CustomYieldInstruction> custom;
    // Set while Step is executing this routine, which keeps EndRoutine from freeing enumerators
    // still in use.
    bool running = false;
    // The routine has ended, but its record stays in routines_ until ResumeRoutines sweeps it out.
    bool finished = false;
};

// Rethrows the stored exception to get at its text, so error must hold one. Anything not derived
// from std::exception is logged as "unknown exception".
void LogCallbackException(const std::exception_ptr& error, const Object* context, const char* where) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::string owner = context != nullptr ? context->name() : std::string("?");
    Debug::Log(LogType::Exception, fmt::format("{} (in {} of '{}')", what, where, owner), context);
}

namespace {

// Runs one callback, logging what it throws.
template <typename F>
void Guarded(Behaviour& behaviour, const char* where, F&& call) {
    try {
        call();
    } catch (...) {
        LogCallbackException(std::current_exception(), &behaviour, where);
    }
}

// Slack in seconds for timed waits, so that rounding in summed frame times does not cost an extra
// frame: a 0.1 s wait is already due at 0.099995 s.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

World& World::Get() {
    // Never destroyed: objects may outlive static destruction order.
    static World* const world = new World();
    return *world;
}

World::World() {
    // Starting capacities that save early reallocations; they are not limits.
    behaviours_.reserve(1024);
    startQueue_.reserve(256);
    startBatch_.reserve(256);
    pendingDestroy_.reserve(256);
    destroyBatch_.reserve(256);
    routines_.reserve(256);
}

World::~World() = default;

// --- Objects ---

GameObject& World::NewGameObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    auto owned = std::make_unique<GameObject>(GameObject::ConstructionKey{}, std::move(name));
    GameObject& object = *owned;
    object.worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));

    // The raw pointer is taken before ownership moves into components_, where the transform
    // becomes the first entry.
    object.transform_ = transform.get();
    transform->gameObject_ = &object;
    object.components_.push_back(std::move(transform));

    // A destroyed parent is treated like none, so the new object becomes a scene root.
    if (parent != nullptr && parent->IsAlive()) {
        parent->AttachChild(*object.transform_, parent->childCount());
        // Begins as inactive so that RefreshActive sees a change when the parent is active.
        object.activeInHierarchy_ = false;
    } else {
        object.sceneHandle_ = SceneRegistry::Get().TargetForNewObject();
        SceneRegistry::Get().AddRoot(object.sceneHandle_, object);
    }
    // While activation is suspended the object is only remembered, and ResumeActivation refreshes
    // it later.
    if (activationSuspended_ > 0) {
        suspendedRoots_.push_back(&object);
    } else {
        RefreshActive(object);
    }
    return object;
}

void World::ResumeActivation() {
    // Suspensions nest, so only the outermost resume does the work.
    if (--activationSuspended_ > 0) {
        return;
    }
    std::vector<GameObject*> roots;
    // Swapped out first, because callbacks run below may create objects under a new suspension and
    // append to suspendedRoots_.
    roots.swap(suspendedRoots_);
    for (GameObject* object : roots) {
        // Children are refreshed through their top-most suspended ancestor.
        if (object->IsAlive() && (object->transform().parent() == nullptr ||
                                  object->transform().parent()->gameObject().activeInHierarchy())) {
            RefreshActive(*object);
        }
    }
}

void World::RegisterBehaviour(Behaviour& behaviour) {
    // The stored index lets teardown clear this slot without a search.
    behaviour.updateIndex_ = behaviours_.size();
    behaviours_.push_back(&behaviour);
}

void World::OnComponentAttached(GameObject& object, Component& component) {
    auto* const behaviour = dynamic_cast<Behaviour*>(&component);
    if (behaviour == nullptr) {
        return;
    }
    RegisterBehaviour(*behaviour);
    // On an inactive object the behaviour is only registered; RefreshActive wakes it when the
    // object becomes active.
    if (object.activeInHierarchy_ && activationSuspended_ == 0) {
        Activate(*behaviour);
    }
}

void World::RefreshActive(GameObject& object) {
    const Transform* const parent = object.transform().parent();
    // Having no parent counts as having an active one.
    RefreshActive(object, parent == nullptr || parent->gameObject().activeInHierarchy_);
}

void World::RefreshActive(GameObject& object, bool parentActive) {
    // An object can be switched on itself and still be inactive because of an ancestor.
    const bool active = object.activeSelf_ && parentActive && object.IsAlive();
    if (active != object.activeInHierarchy_) {
        // Set before the callbacks so that they, and the check in Activate, see the new state.
        object.activeInHierarchy_ = active;
        // Index loops: callbacks may add components.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            auto* const behaviour = dynamic_cast<Behaviour*>(object.components_[i].get());
            if (behaviour == nullptr || !behaviour->IsAlive()) {
                continue;
            }
            if (active) {
                Activate(*behaviour);
            } else {
                Deactivate(*behaviour);
            }
            if (object.activeInHierarchy_ != active) {
                return;  // a callback flipped the object again; that call refreshed the rest
            }
        }
    }
    // Children are visited even if this object did not change, since a child may still hold a
    // state that no longer fits its parent.
    for (std::size_t i = 0; i < object.transform_->childCount(); ++i) {
        RefreshActive(object.transform_->GetChild(i).gameObject(), object.activeInHierarchy_);
    }
}

void World::Activate(Behaviour& behaviour) {
    // Awake runs once, even for a disabled behaviour. The flag is set first, so activation caused
    // from inside Awake cannot run it again.
    if (!behaviour.awoken_) {
        behaviour.awoken_ = true;
        Guarded(behaviour, "Awake", [&] { behaviour.Awake(); });
    }
    // Checked after Awake, which may have disabled the behaviour, destroyed it or deactivated its
    // object.
    if (behaviour.enabled_ && behaviour.IsAlive() && behaviour.gameObject().activeInHierarchy_) {
        CallEnable(behaviour);
    }
}

void World::Deactivate(Behaviour& behaviour) {
    // Routines end when the object goes inactive. Disabling just the behaviour goes straight to
    // CallDisable and leaves them running.
    StopRoutinesOf(behaviour);
    CallDisable(behaviour);
}

void World::CallEnable(Behaviour& behaviour) {
    // enableCalled_ keeps OnEnable and OnDisable strictly paired, however often activation and
    // enabling overlap.
    if (behaviour.enableCalled_) {
        return;
    }
    behaviour.enableCalled_ = true;
    Guarded(behaviour, "OnEnable", [&] { behaviour.OnEnable(); });
    // Start is still owed until started_ is set. startQueued_ keeps a behaviour that is toggled
    // several times before the next RunPendingStarts from being queued twice.
    if (!behaviour.started_ && !behaviour.startQueued_) {
        behaviour.startQueued_ = true;
        startQueue_.emplace_back(behaviour);
    }
}

void World::CallDisable(Behaviour& behaviour) {
    if (!behaviour.enableCalled_) {
        return;
    }
    behaviour.enableCalled_ = false;
    Guarded(behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
}

void World::SetBehaviourEnabled(Behaviour& behaviour, bool enabled) {
    if (behaviour.enabled_ == enabled) {
        return;
    }
    behaviour.enabled_ = enabled;
    // The new setting is kept but no callback runs yet; Activate reads enabled_ when the object
    // becomes active.
    if (!behaviour.IsAlive() || behaviour.gameObject_ == nullptr || !behaviour.gameObject().activeInHierarchy_ ||
        !behaviour.awoken_) {
        return;
    }
    if (enabled) {
        CallEnable(behaviour);
    } else {
        CallDisable(behaviour);
    }
}

// --- Destruction ---

namespace {

// A transform goes only with its object: destroying it alone is refused with an error.
bool RefuseTransformDestroy(Component& component) {
    if (dynamic_cast<Transform*>(&component) == nullptr) {
        return false;
    }
    Debug::LogError("Destroying the transform component is not permitted; destroy the object instead.", &component);
    return true;
}

}  // namespace

void World::Destroy(Object& object) {
    if (!object.IsAlive()) {
        return;
    }
    if (auto* const gameObject = dynamic_cast<GameObject*>(&object)) {
        // Everything below reports itself dead from here on, though its memory and teardown
        // callbacks wait for FlushDestroyed.
        MarkTree(*gameObject);
        // Only the top object is queued; TearDownTree reaches the rest through the transforms.
        pendingDestroy_.push_back(gameObject);
        return;
    }
    if (auto* const component = dynamic_cast<Component*>(&object)) {
        if (RefuseTransformDestroy(*component)) {
            return;
        }
        MarkComponent(*component);
        pendingDestroy_.push_back(component);
        return;
    }
    // Other kinds of object are only marked, as no list here owns them.
    object.MarkDestroyed();
}

void World::DestroyImmediate(Object& object) {
    if (!object.IsAlive()) {
        return;
    }
    if (auto* const gameObject = dynamic_cast<GameObject*>(&object)) {
        MarkTree(*gameObject);
        // Teardown happens inside this call, so references to the object or its descendants are
        // invalid once it returns.
        TearDownTree(*gameObject);
        return;
    }
    if (auto* const component = dynamic_cast<Component*>(&object)) {
        if (RefuseTransformDestroy(*component)) {
            return;
        }
        MarkComponent(*component);
        TearDownComponent(*component);
        return;
    }
    object.MarkDestroyed();
}

void World::MarkTree(GameObject& object) {
    // A subtree destroyed earlier is already marked and has its own queue entry.
    if (!object.IsAlive()) {
        return;
    }
    object.MarkDestroyed();
    for (auto& component : object.components_) {
        MarkComponent(*component);
    }
    for (std::size_t i = 0; i < object.transform_->childCount(); ++i) {
        MarkTree(object.transform_->GetChild(i).gameObject());
    }
}

void World::MarkComponent(Component& component) {
    if (!component.IsAlive()) {
        return;
    }
    if (auto* const behaviour = dynamic_cast<Behaviour*>(&component)) {
        // Routines stop when the owner is marked, so none of them resumes between Destroy and the
        // flush.
        StopRoutinesOf(*behaviour);
    }
    component.MarkDestroyed();
}

void World::FlushDestroyed() {
    // Teardown callbacks may destroy more; keep going until nothing is left.
    while (!pendingDestroy_.empty()) {
        destroyBatch_.clear();
        // Swapping sends anything destroyed by the callbacks into pendingDestroy_ rather than into
        // the list being walked, and both vectors keep their capacity.
        destroyBatch_.swap(pendingDestroy_);
        // By index: an entry freed meanwhile (by a teardown of this batch) is null.
        for (std::size_t i = 0; i < destroyBatch_.size(); ++i) {
            Object* const object = destroyBatch_[i];
            if (object == nullptr) {
                continue;
            }
            if (auto* const gameObject = dynamic_cast<GameObject*>(object)) {
                TearDownTree(*gameObject);
            } else {
                // Destroy and Clear queue nothing but game objects and components, so what is not
                // the former must be the latter.
                TearDownComponent(*static_cast<Component*>(object));
            }
        }
        // The objects of this batch are gone; forget them before the next.
        destroyBatch_.clear();
    }
    Compact();
}

// The OnDisable pass covers the tree before the OnDestroy pass begins, and both run while the tree
// is still linked. Unlinking and freeing come after, so callbacks can still reach parents,
// children and sibling components.
void World::TearDownTree(GameObject& object) {
    // A child destroyed together with (or before) its parent may already be gone.
    DisableTree(object);
    DestroyCallbacksTree(object);
    RemoveFromOwnerLists(object);
    FreeTree(object);
}

void World::DisableTree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (auto* const behaviour = dynamic_cast<Behaviour*>(object.components_[i].get())) {
            // Does nothing for behaviours whose OnEnable has not run or was already matched by an
            // OnDisable.
            CallDisable(*behaviour);
        }
    }
    for (std::size_t i = 0; i < object.transform_->childCount(); ++i) {
        DisableTree(object.transform_->GetChild(i).gameObject());
    }
}

void World::DestroyCallbacksTree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (auto* const behaviour = dynamic_cast<Behaviour*>(object.components_[i].get())) {
            // A behaviour that never woke gets no OnDestroy.
            if (behaviour->awoken_) {
                behaviour->awoken_ = false;  // OnDestroy runs once
                Guarded(*behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); });
            }
        }
    }
    for (std::size_t i = 0; i < object.transform_->childCount(); ++i) {
        DestroyCallbacksTree(object.transform_->GetChild(i).gameObject());
    }
}

void World::RemoveFromOwnerLists(GameObject& object) {
    // Unlinks only the top of the tree; FreeTree takes the inner links apart.
    Transform* const parent = object.transform_->parent_;
    if (parent != nullptr) {
        parent->DetachChild(*object.transform_);
    } else {
        SceneRegistry::Get().RemoveRoot(object.sceneHandle_, object);
    }
}

void World::FreeTree(GameObject& object) {
    // Children first, then this object's components and the object itself.
    while (object.transform_->childCount() > 0) {
        Transform& child = object.transform_->GetChild(object.transform_->childCount() - 1);
        // Detaching shortens the child list, which is what ends this loop.
        object.transform_->DetachChild(child);
        FreeTree(child.gameObject());
    }
    for (auto& component : object.components_) {
        if (auto* const behaviour = dynamic_cast<Behaviour*>(component.get())) {
            // Cleared rather than erased, so other behaviours keep valid indices and a pass in
            // progress simply skips the slot.
            behaviours_[behaviour->updateIndex_] = nullptr;
            needsCompaction_ = true;
        }
        ForgetFreed(*component);
    }
    ForgetFreed(object);
    std::erase(suspendedRoots_, &object);
    // Read beforehand, because the object no longer exists after the reset.
    const std::size_t index = object.worldIndex_;
    objects_[index].reset();  // frees the object and its components
    needsCompaction_ = true;
}

// Removes a freed object from both destroy lists. Destroy(child) followed by
// DestroyImmediate(parent), for example, frees a child that is still queued.
void World::ForgetFreed(Object& freed) {
    std::erase(pendingDestroy_, &freed);
    // Nulled in place because FlushDestroyed may be walking this list by index.
    std::replace(destroyBatch_.begin(), destroyBatch_.end(), &freed, static_cast<Object*>(nullptr));
}

void World::TearDownComponent(Component& component) {
    // The owning object lives on, so only this component's callbacks and list entries are dealt
    // with.
    GameObject& object = *component.gameObject_;
    if (auto* const behaviour = dynamic_cast<Behaviour*>(&component)) {
        CallDisable(*behaviour);
        if (behaviour->awoken_) {
            behaviour->awoken_ = false;
            Guarded(*behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); });
        }
        behaviours_[behaviour->updateIndex_] = nullptr;
        needsCompaction_ = true;
    }
    ForgetFreed(component);
    auto& list = object.components_;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        // Frees the component, so the reference passed in must not be used afterwards.
        list.erase(it);
    }
}

// Slides live entries down in order and rewrites their indices: [A, null, C] becomes [A, C], with
// C's index going from 2 to 1. Callback order is kept. As slots move, it must not run during a
// pass over behaviours_.
void World::Compact() {
    if (!needsCompaction_) {
        return;
    }
    needsCompaction_ = false;
    std::size_t write = 0;
    for (std::size_t read = 0; read < behaviours_.size(); ++read) {
        if (Behaviour* const behaviour = behaviours_[read]) {
            behaviour->updateIndex_ = write;
            behaviours_[write++] = behaviour;
        }
    }
    behaviours_.resize(write);
    write = 0;
    for (std::size_t read = 0; read < objects_.size(); ++read) {
        if (objects_[read]) {
            objects_[read]->worldIndex_ = write;
            if (write != read) {
                objects_[write] = std::move(objects_[read]);
            }
            ++write;
        }
    }
    objects_.resize(write);
}

void World::Clear() {
    // Tear down roots of every scene, persistent ones included.
    for (auto& object : objects_) {
        if (object && object->IsAlive() && object->transform().parent() == nullptr) {
            MarkTree(*object);
            pendingDestroy_.push_back(object.get());
        }
    }
    // Catches objects still alive that no live root reaches, such as one attached below an object
    // already marked.
    for (auto& object : objects_) {
        if (object && object->IsAlive()) {
            MarkTree(*object);
            pendingDestroy_.push_back(object.get());
        }
    }
    FlushDestroyed();
    objects_.clear();
    behaviours_.clear();
    startQueue_.clear();
    startBatch_.clear();
    pendingDestroy_.clear();
    suspendedRoots_.clear();
    // nextRoutineId_ is not reset, so a Coroutine handle from before the clear cannot match a
    // later routine.
    routines_.clear();
    activationSuspended_ = 0;
    phase = FramePhase::Idle;
    fixedStepIndex = 0;
    needsCompaction_ = false;
}

// --- Frame callbacks ---

void World::RunPendingStarts() {
    // Starts may enable more behaviours; those are queued and run in this same call.
    while (!startQueue_.empty()) {
        startBatch_.clear();
        startBatch_.swap(startQueue_);
        // Holds a reference that is checked on use, since a behaviour may be destroyed between
        // queueing and this call.
        for (const Ref<Behaviour>& ref : startBatch_) {
            Behaviour* const behaviour = ref.Get();
            if (behaviour == nullptr) {
                continue;
            }
            // Cleared before the checks below, so a behaviour skipped as inactive can be queued
            // again by CallEnable.
            behaviour->startQueued_ = false;
            if (behaviour->started_) {
                continue;
            }
            if (!behaviour->isActiveAndEnabled()) {
                continue;  // queued again by its next OnEnable
            }
            // Set before the call, so a Start that throws is not retried and the behaviour still
            // takes part in updates.
            behaviour->started_ = true;
            Guarded(*behaviour, "Start", [&] { behaviour->Start(); });
        }
        startBatch_.clear();
    }
}

namespace {

// Evaluated right before each call, because an earlier callback in the same pass may have disabled
// or destroyed the behaviour.
bool Runs(const Behaviour* behaviour) {
    return behaviour != nullptr && behaviour->IsAlive() && behaviour->enabled() &&
           behaviour->gameObject().activeInHierarchy();
}

}  // namespace

void World::RunStarted(const char* const where, void (Behaviour::*const message)()) {
    // Fixed at the start, so behaviours registered during the pass wait for the next one. Teardown
    // only nulls slots, so the indices stay valid.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* const behaviour = behaviours_[i];
        // The started_ test keeps updates from reaching a behaviour before its Start.
        if (Runs(behaviour) && behaviour->started_) {
            Guarded(*behaviour, where, [&] { (behaviour->*message)(); });
        }
    }
}

void World::RunFixedUpdate() { RunStarted("FixedUpdate", &Behaviour::FixedUpdate); }

void World::RunUpdate() { RunStarted("Update", &Behaviour::Update); }

void World::RunLateUpdate() { RunStarted("LateUpdate", &Behaviour::LateUpdate); }

template <typename Call>
void World::BroadcastToRunning(const char* const where, Call&& call) {
    // The size is read afresh each round, so behaviours added by a callback are reached too.
    // Unlike RunStarted, this does not require Start to have run.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* const behaviour = behaviours_[i];
        if (Runs(behaviour)) {
            Guarded(*behaviour, where, [&] { call(*behaviour); });
        }
    }
}

void World::BroadcastFocus(const bool hasFocus) {
    BroadcastToRunning("OnApplicationFocus",
                       [hasFocus](Behaviour& behaviour) { behaviour.OnApplicationFocus(hasFocus); });
}

void World::BroadcastPause(const bool paused) {
    BroadcastToRunning("OnApplicationPause", [paused](Behaviour& behaviour) { behaviour.OnApplicationPause(paused); });
}

void World::BroadcastQuit() {
    BroadcastToRunning("OnApplicationQuit", [](Behaviour& behaviour) { behaviour.OnApplicationQuit(); });
}

// --- Routines ---

Coroutine World::StartRoutine(Behaviour& owner, std::shared_ptr<IEnumerator> enumerator) {
    if (!enumerator) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "routine");
    }
    // Only the object has to be active; a disabled behaviour may still start routines.
    if (!owner.IsAlive() || !owner.gameObject().activeInHierarchy()) {
        Debug::LogError(fmt::format("Coroutine couldn't be started because the the game object '{}' is inactive!",
                                    owner.name()),
                        &owner);
        return Coroutine();
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->owner = &owner;
    state->stack.push_back(std::move(enumerator));
    // Refers to the heap record, which stays put even if the first step starts more routines and
    // routines_ reallocates.
    RoutineState& routine = *state;
    routines_.push_back(std::move(state));
    const Coroutine handle(routine.id);
    // The first step runs at once.
    if (!Step(routine)) {
        EndRoutine(routine);
    }
    return handle;
}

void World::EndRoutine(RoutineState& routine) {
    routine.finished = true;
    // When a routine is stopped from inside its own step, the enumerators are still executing, so
    // it is only marked. Step then returns false and its caller comes back here to release them.
    if (!routine.running) {
        routine.stack.clear();
        routine.predicate = nullptr;
        routine.custom.reset();
    }
}

void World::StopRoutine(const Behaviour& owner, std::uint64_t id) {
    for (auto& routine : routines_) {
        // The owner must match too, so a behaviour cannot stop another one's routine with its
        // handle.
        if (routine->id == id && routine->owner == &owner && !routine->finished) {
            EndRoutine(*routine);
        }
    }
}

void World::StopRoutinesOf(const Behaviour& owner) {
    for (auto& routine : routines_) {
        if (routine->owner == &owner && !routine->finished) {
            EndRoutine(*routine);
        }
    }
}

bool World::IsRoutineRunning(std::uint64_t id) const {
    for (const auto& routine : routines_) {
        if (routine->id == id) {
            return !routine->finished;
        }
    }
    // Records already swept out are not found, so an unknown id counts as ended.
    return false;
}

std::size_t World::RoutineCount() const {
    std::size_t count = 0;
    for (const auto& routine : routines_) {
        // Finished records waiting for the sweep are left out.
        count += routine->finished ? 0 : 1;
    }
    return count;
}

// Runs the routine until its top enumerator yields a wait; false when it ended.
bool World::Step(RoutineState& routine) {
    routine.running = true;
    bool alive = true;
    try {
        while (alive) {
            // Looked up on each round, because nested routines are pushed and popped as the loop
            // runs.
            IEnumerator& top = *routine.stack.back();
            if (!top.MoveNext()) {
                routine.stack.pop_back();
                if (routine.stack.empty() || routine.finished) {
                    alive = false;
                }
                // The parent continues in this same step.
                continue;
            }
            if (routine.finished) {
                alive = false;  // stopped from inside the step
                break;
            }
            const YieldInstruction& yielded = top.Current();
            if (const auto* nested = std::get_if<std::shared_ptr<IEnumerator>>(&yielded)) {
                if (*nested) {
                    // The nested routine starts in this same step. If A yields B and B yields a
                    // wait, the stack [A, B] waits as one, and A continues in the very step in
                    // which B ends.
                    routine.stack.push_back(*nested);
                    continue;
                }
            }
            SetWait(routine, yielded);
            break;
        }
    } catch (...) {
        // An exception from a nested enumerator ends the whole stack, not just that level.
        LogCallbackException(std::current_exception(), routine.owner, "a routine");
        alive = false;
    }
    // Must be cleared before the caller's EndRoutine, which releases nothing while it is set.
    routine.running = false;
    if (routine.finished) {
        alive = false;
    }
    return alive;
}

void World::SetWait(RoutineState& routine, const YieldInstruction& instruction) {
    const TimeState& time = TimeState::Get();
    routine.yieldFrame = time.frameCount;
    // Drops what the previous wait held, so its captured state does not outlive it.
    routine.predicate = nullptr;
    routine.custom.reset();
    using Wait = RoutineState::Wait;
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, WaitForSeconds>) {
                routine.wait = Wait::Seconds;
                // Measured on scaled time, so a time scale of zero holds this wait; the realtime
                // variant below uses the other clock.
                routine.waitStart = time.time;
                routine.waitSeconds = value.seconds;
            } else if constexpr (std::is_same_v<T, WaitForSecondsRealtime>) {
                routine.wait = Wait::Realtime;
                routine.waitStart = time.realtime;
                routine.waitSeconds = value.seconds;
            } else if constexpr (std::is_same_v<T, WaitUntil>) {
                routine.wait = Wait::Until;
                routine.predicate = value.predicate;
            } else if constexpr (std::is_same_v<T, WaitWhile>) {
                routine.wait = Wait::While;
                routine.predicate = value.predicate;
            } else if constexpr (std::is_same_v<T, WaitForEndOfFrame>) {
                // Yielded during Update of frame 10, it resumes at the end of frame 10; yielded in
                // the end-of-frame pass of frame 10, it resumes at the end of frame 11.
                routine.wait = Wait::EndOfFrame;
                // Yielded at the end of this frame: wait for the next one's.
                routine.yieldFrame = phase == FramePhase::EndOfFrame ? time.frameCount + 1 : time.frameCount;
            } else if constexpr (std::is_same_v<T, WaitForFixedUpdate>) {
                // With fixedStepIndex at 7, a yield inside the step resumes in the pass right
                // after step 7. A yield from any other phase, including that pass itself, waits
                // for step 8.
                routine.wait = Wait::FixedStep;
                // Inside a fixed step (before its routine pass): resume after this step.
                routine.waitStep = phase == FramePhase::FixedStep ? fixedStepIndex : fixedStepIndex + 1;
            } else if constexpr (std::is_same_v<T, Coroutine>) {
                routine.wait = Wait::Routine;
                routine.waitRoutine = value.Id();
            } else if constexpr (std::is_same_v<T, std::shared_ptr<CustomYieldInstruction>>) {
                // A null instruction waits one frame, so IsDue can use custom without a check.
                routine.wait = value ? Wait::Custom : Wait::NextFrame;
                routine.custom = value;
            } else {
                routine.wait = Wait::NextFrame;  // none, or an empty nested routine
            }
        },
        instruction);
}

bool World::IsDue(const RoutineState& routine, FramePhase at) const {
    const TimeState& time = TimeState::Get();
    using Wait = RoutineState::Wait;
    // These two are settled first because they have their own passes and may resume in the frame
    // in which they yielded.
    switch (routine.wait) {
        case Wait::FixedStep: return at == FramePhase::PostFixedStep && fixedStepIndex >= routine.waitStep;
        case Wait::EndOfFrame: return at == FramePhase::EndOfFrame && time.frameCount >= routine.yieldFrame;
        default: break;
    }
    // The remaining kinds need a later frame: after a yield in frame 10 the earliest resume is
    // frame 11, even for a wait of zero seconds.
    if (at != FramePhase::Routines || time.frameCount <= routine.yieldFrame) {
        return false;
    }
    switch (routine.wait) {
        case Wait::NextFrame: return true;
        case Wait::Seconds: return time.time - routine.waitStart + kTimeTolerance >= routine.waitSeconds;
        case Wait::Realtime: return time.realtime - routine.waitStart + kTimeTolerance >= routine.waitSeconds;
        // An empty predicate counts as satisfied here and in the While case, since calling an
        // empty std::function would throw.
        case Wait::Until: return !routine.predicate || routine.predicate();
        case Wait::While: return !routine.predicate || !routine.predicate();
        case Wait::Routine: return !IsRoutineRunning(routine.waitRoutine);
        case Wait::Custom: return !routine.custom->keepWaiting();
        default: return false;
    }
}

void World::ResumeRoutines(FramePhase at) {
    const FramePhase previous = phase;
    // SetWait reads phase to place new end-of-frame and fixed-step waits, so it must name the
    // current pass while routines are stepped.
    phase = at;
    // Routines started during the pass are appended beyond this count and were already stepped
    // once by StartRoutine, so they are not resumed here.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& routine = *routines_[i];
        if (routine.finished) {
            continue;
        }
        bool due = false;
        try {
            due = IsDue(routine, at);
        } catch (...) {
            // A throwing wait predicate ends the routine like a throwing step.
            LogCallbackException(std::current_exception(), routine.owner, "a routine");
            EndRoutine(routine);
            continue;
        }
        if (due && !Step(routine)) {
            EndRoutine(routine);
        }
    }
    // Erased only after the loop, so indices stay valid during it. A record still being stepped is
    // kept for a later sweep.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) { return r->finished && !r->running; });
    phase = previous;
}

}  // namespace Engine

namespace Engine {
// The span is a view that owns nothing, so it must not be held across calls that create or free
// objects. Slots freed since the last Compact are null.
std::span<const std::unique_ptr<GameObject>> AllGameObjects() { return World::Get().Objects(); }
}  // namespace Engine
