/*
 * Gives each object an instance id and a slot in the handle table. The slot's generation goes up
 * when its object is destroyed, so a slot and generation pair noted earlier stops matching even
 * after the slot is reused. The static calls pass the work on to World or GameObject.
 */
#include "Engine/Object.hpp"

#include "Engine/GameObject.hpp"
#include "World.hpp"

namespace Engine {

namespace HandleTable {
// Never freed: objects held in static storage may be destroyed after this table.
std::vector<Entry>& entries = *new std::vector<Entry>(1);
}  // namespace HandleTable

namespace {
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t>* const slots = new std::vector<std::uint32_t>();
    return *slots;
}
int nextInstanceId = 0;
}  // namespace

Object::Object(std::string name) : name_(std::move(name)), instanceId_(++nextInstanceId) {
    auto& entries = HandleTable::entries;
    auto& free = FreeSlots();
    if (free.empty()) {
        // The table starts with one entry, so the first object gets slot 1 and slot 0 goes to no
        // object.
        slot_ = static_cast<std::uint32_t>(entries.size());
        entries.emplace_back();
    } else {
        slot_ = free.back();
        free.pop_back();
    }
    // Taken after emplace_back, which may move the entries.
    HandleTable::Entry& entry = entries[slot_];
    entry.object = this;
    generation_ = entry.generation;
}

Object::~Object() {
    MarkDestroyed();
    // Given back only here: an object marked destroyed but not yet freed keeps its slot.
    FreeSlots().push_back(slot_);
}

void Object::MarkDestroyed() {
    // The destructor calls this again, and the generation must rise only once per object.
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    HandleTable::Entry& entry = HandleTable::entries[slot_];
    entry.object = nullptr;
    ++entry.generation;
    OnMarkedDestroyed();
}

void Object::Destroy(Object* object) {
    if (object != nullptr) {
        World::Get().Destroy(*object);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (object != nullptr) {
        World::Get().DestroyImmediate(*object);
    }
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object == nullptr || !object->IsAlive()) {
        return;
    }
    GameObject* target = dynamic_cast<GameObject*>(object);
    if (target == nullptr) {
        if (auto* const component = dynamic_cast<Component*>(object)) {
            target = &component->gameObject();
        }
    }
    if (target == nullptr) {
        return;  // assets are not part of any scene
    }
    target->MakePersistent();
}

}  // namespace Engine
