#pragma once
// The front of the audio event library. Events are triggered by name or integer id and
// queued; once a frame, after every component's update, the queue is drained and each
// event's actions run: play, stop, reset or stop-all on a playable container. A play
// takes a pooled player; idle players go back to the pool once a second.
//
// Like any component, its authored fields (player template, pool size, sound packs, init
// pack) must be set before it is created: add it to an inactive object (or build it in a
// template factory), set them, then activate the object.
#include "Engine/AudioClip.hpp"
#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"
#include "Vaula/Common/Events/VaulaEvent.hpp"
#include "Vaula/Common/Events/VaulaInitPack.hpp"
#include "Vaula/Common/SoundPack/VaulaSoundPack.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"
#include "Vaula/Components/VaulaContainerPlayer.hpp"
#include "Vaula/Components/VaulaContainerPlayerPool.hpp"
#include "Vaula/Components/VaulaVeskConsole.hpp"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vaula {

// A triggered event waiting for the drain, with the object it was triggered for.
struct PostedEventData {
    PostedEventData(Engine::GameObject& target, std::shared_ptr<VaulaEvent> event)
        : target(&target), targetId(target.GetInstanceID()), vaulaEvent(std::move(event)) {}

    Engine::Ref<Engine::GameObject> target;
    // Kept apart from the handle: the key of the object's players outlives the object.
    int targetId;
    std::shared_ptr<VaulaEvent> vaulaEvent;
};

class VaulaAudioService : public Engine::Behaviour, public IVaulaAudioService {
public:
    // The key of the active-player table: the played container's name and the target's
    // instance id (-1 for the forms without a target).
    struct IdHash {
        std::string Id;
        int Hash = -1;

        bool operator==(const IdHash& other) const { return Hash == other.Hash && Id == other.Id; }
        // 7 * hash(Id) + Hash + 637, with 32-bit wrap-around.
        int GetHashCode() const;

        struct Hasher {
            std::size_t operator()(const IdHash& key) const { return static_cast<std::size_t>(key.GetHashCode()); }
        };
    };

    using PlayerList = std::vector<Engine::Ref<VaulaContainerPlayer>>;
    using ActivePlayerTable = std::unordered_map<IdHash, PlayerList, IdHash::Hasher>;

    VaulaAudioService();

    // --- Authored fields ---
    std::string playerPrefab = VaulaContainerPlayer::TemplateName;
    int poolSize = 10;
    float playerCleanupInterval = 1.0f;
    std::vector<std::shared_ptr<VaulaSoundPack>> soundPacks;
    std::shared_ptr<VaulaInitPack> initPack;

    // --- IVaulaAudioService ---
    void AddSoundPack(const std::shared_ptr<VaulaSoundPack>& soundPack) override;
    void RemoveSoundPack(const std::shared_ptr<VaulaSoundPack>& soundPack) override;
    void TriggerEvent(const std::string& id) override;
    // The overridable form that every trigger by name goes through.
    void TriggerEvent(const std::string& id, Engine::GameObject& target) override;
    void TriggerEvent(int id) override;
    void TriggerEvent(int id, Engine::GameObject& target) override;

    virtual bool RegisterVeskConsoleCommands() const { return true; }
    // The event of that name, or nullptr (logged as the flags ask).
    virtual std::shared_ptr<VaulaEvent> GetEventFromId(const std::string& id);
    std::shared_ptr<VaulaEvent> GetEventFromId(int id);

    // Stores the init pack and maps its events at once; earlier mappings stay.
    void SetInitPack(std::shared_ptr<VaulaInitPack> pack);
    // The clip of that name among the loaded packs, or nullptr (logged).
    std::shared_ptr<Engine::AudioClip> GetClipUsingName(const std::string& clipName) const;

    void Play(const std::shared_ptr<Common::PlayableContainer>& container, Engine::GameObject& target);
    void Play(const std::shared_ptr<Common::PlayableContainer>& container, int hash, VaulaEventCallBackType type,
              VaulaCallBack callBack, std::any callBackObject);
    // Stop and ResetContainer address the players of (id, target), (id, hash) or (id, -1).
    void Stop(const std::string& id, const Engine::GameObject& target);
    void Stop(const std::string& id, int hash);
    void Stop(const std::string& id);
    void ResetContainer(const std::string& id, const Engine::GameObject& target);
    void ResetContainer(const std::string& id, int hash);
    void ResetContainer(const std::string& id);
    // Every active player of a container of that name, whatever its target.
    void StopAll(const std::string& vaulaName);

    // False (with an error) when the event has no actions or an action has no container.
    static bool ValidateVaulaAction(const VaulaEvent& event);
    // Reports every empty clip entry of the loaded packs.
    void ValidateEvents() const;

    VaulaVeskConsole& vaulaVeskConsole() noexcept { return _vaulaVeskConsole; }
    const VaulaVeskConsole& vaulaVeskConsole() const noexcept { return _vaulaVeskConsole; }

    int ActivePlayerCount() const noexcept { return activePlayerCount; }
    void SetActivePlayerCount(const int count) noexcept { activePlayerCount = count; }
    const std::unordered_map<std::string, std::shared_ptr<VaulaEvent>>& EventNamesMap() const noexcept {
        return eventNamesMap;
    }
    const std::map<int, std::shared_ptr<VaulaEvent>>& EventEnumMap() const noexcept { return eventEnumMap; }
    const std::vector<std::shared_ptr<VaulaSoundPack>>& LoadedSoundPacks() const noexcept { return loadedSoundPacks; }
    std::size_t QueuedEventCount() const noexcept { return eventQueue.size(); }
    std::size_t IdlePlayerCount() const noexcept { return playerPool.IdleCount(); }
    // Keys of the active-player table.
    static std::size_t ActivePlayerKeyCount();
    // The table shared by every service instance.
    static const ActivePlayerTable& ActivePlayers() { return activePlayers; }
    static void ResetActivePlayersForTests();

    // Creation: builds the pool under a "Pool" child, empties the shared table, maps the
    // init pack and loads the authored packs.
    void Awake() override;
    // The idle-player clean-up, once per playerCleanupInterval of frame time.
    void Update() override;
    // The drain of the event queue.
    void LateUpdate() override;

protected:
    // Runs the queued events (entries queued meanwhile included). A failure ends the
    // drain, is logged, and leaves the rest queued for the next frame.
    void DrainEventQueue();
    void CleanUpIdlePlayers();

private:
    void _TriggerEvent(const PostedEventData& posted);
    void LoadInitPack();
    void LogLookup(const std::string& id, bool found) const;
    // A copy of the players of a key: acting on them may change the table.
    PlayerList PlayersOf(const IdHash& key) const;

    static ActivePlayerTable activePlayers;

    Engine::Ref<Engine::Transform> playerPoolTransform;
    float playerCleanupTime = 0.0f;
    VaulaContainerPlayerPool playerPool;
    std::vector<IdHash> playersToRemove;
    VaulaVeskConsole _vaulaVeskConsole;
    std::vector<std::shared_ptr<VaulaSoundPack>> loadedSoundPacks;
    std::deque<PostedEventData> eventQueue;
    std::unordered_map<std::string, std::shared_ptr<Engine::AudioClip>> clipsMap;
    int activePlayerCount = 0;
    std::unordered_map<std::string, std::shared_ptr<VaulaEvent>> eventNamesMap;
    std::map<int, std::shared_ptr<VaulaEvent>> eventEnumMap;
};

}  // namespace Vaula
