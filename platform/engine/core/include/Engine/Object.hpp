#pragma once
// Base of every engine object: scene objects, components and assets.
//
// Each object owns a slot in the engine's handle table. Destroying an object bumps
// the slot's generation at once, so every Ref<T> to it reads as absent from that
// moment; scene objects and components are freed at the end of the frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const noexcept { return instanceId_; }

    // A component's name is its scene object's name.
    virtual const std::string& name() const noexcept { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // False once Destroy (or DestroyImmediate) was called on this object.
    bool IsAlive() const noexcept { return !destroyed_; }

    // Marks the object destroyed now; scene objects and components are torn down
    // (OnDisable, OnDestroy) and freed at the end of the frame. Assets (objects that
    // are neither) only read as absent; their owner frees them. A null or already
    // destroyed object is ignored.
    static void Destroy(Object* object);
    static void Destroy(Object& object) { Destroy(&object); }

    // As Destroy, but tears the object down and frees it before returning.
    static void DestroyImmediate(Object* object);
    static void DestroyImmediate(Object& object) { DestroyImmediate(&object); }

    // Keeps a root scene object (or the object of a component) across single scene loads.
    static void DontDestroyOnLoad(Object* object);
    static void DontDestroyOnLoad(Object& object) { DontDestroyOnLoad(&object); }

    // Handle-table access for Ref<T>.
    std::uint32_t HandleSlot() const noexcept { return slot_; }
    std::uint32_t HandleGeneration() const noexcept { return generation_; }

protected:
    explicit Object(std::string name = {});

    // Called once when the object is marked destroyed (before handles read absent).
    virtual void OnMarkedDestroyed() {}

private:
    friend class World;
    void MarkDestroyed();

    std::string name_;
    int instanceId_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    bool destroyed_ = false;
};

// The handle table behind Ref<T>: one entry per live object, with a generation that
// changes when the object is destroyed, so stale handles never see a reused slot.
namespace HandleTable {
struct Entry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Indexed by slot; slot 0 is never used (the empty handle).
extern std::vector<Entry>& entries;

inline Object* Resolve(std::uint32_t slot, std::uint32_t generation) noexcept {
    if (slot == 0 || slot >= entries.size()) {
        return nullptr;
    }
    const Entry& entry = entries[slot];
    return entry.generation == generation ? entry.object : nullptr;
}
}  // namespace HandleTable

inline void Destroy(Object* object) { Object::Destroy(object); }
inline void Destroy(Object& object) { Object::Destroy(object); }
inline void DestroyImmediate(Object* object) { Object::DestroyImmediate(object); }
inline void DestroyImmediate(Object& object) { Object::DestroyImmediate(object); }
inline void DontDestroyOnLoad(Object* object) { Object::DontDestroyOnLoad(object); }
inline void DontDestroyOnLoad(Object& object) { Object::DontDestroyOnLoad(object); }

}  // namespace Engine
