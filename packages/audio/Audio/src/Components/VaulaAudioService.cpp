/*
 * Runs audio events that are looked up by name or enum id. Triggering only queues an event;
 * LateUpdate drains the queue and turns its actions into plays, stops and resets. A play takes a
 * player from the pool and lists it in the static activePlayers table under the container's name
 * plus a target id, and later stops and resets need that same pair to find it. Update sweeps the
 * table at intervals and gives players that have gone quiet back to the pool. Awake has to come
 * before the first play, since it creates the pool.
 */
#include "Vaula/Components/VaulaAudioService.hpp"

#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Templates.hpp"
#include "Engine/Time.hpp"
#include "Runtime/Format.hpp"
#include "Vaula/VaulaDebug.hpp"

#include <algorithm>
#include <cstdint>

namespace Vaula {

VaulaAudioService::ActivePlayerTable VaulaAudioService::activePlayers;

namespace {
// FNV-1a over the name's bytes: equal names give equal hashes.
std::uint32_t HashText(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed: 0xE9 would
        // otherwise be mixed in as 0xFFFFFFE9 and the hash would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}
}  // namespace

int VaulaAudioService::IdHash::GetHashCode() const {
    // The sum is unsigned so that overflow wraps instead of being undefined. A negative Hash is
    // fine too: -1 becomes 4294967295, and adding that is the same as subtracting 1.
    const std::uint32_t sum = 7u * HashText(Id) + static_cast<std::uint32_t>(Hash) + 637u;
    return static_cast<int>(sum);
}

VaulaAudioService::VaulaAudioService() = default;

std::size_t VaulaAudioService::ActivePlayerKeyCount() {
    return activePlayers.size();
}

void VaulaAudioService::ResetActivePlayersForTests() {
    activePlayers.clear();
}

// --- Creation ---

void VaulaAudioService::Awake() {
    Engine::GameObject& pool = Engine::GameObject::Create("Pool", &transform());
    playerPoolTransform = &pool.transform();
    // The library's own template is registered on demand; an authored one must exist.
    if (playerPrefab == VaulaContainerPlayer::TemplateName && !Engine::Templates::Contains(playerPrefab)) {
        VaulaContainerPlayer::RegisterTemplate();
    }
    // The pool is given the template by name, so the registration above has to be done before
    // Create is called.
    playerPool = VaulaContainerPlayerPool(poolSize, playerPrefab, playerPoolTransform.Get(), this);
    playerPool.Create();
    // The table is static and may still hold entries from an earlier service; it starts empty here
    // because those players do not belong to the new pool.
    activePlayers = ActivePlayerTable();
    playersToRemove.clear();
    (void)RegisterVeskConsoleCommands();
    LoadInitPack();
    for (const auto& pack : soundPacks) {
        AddSoundPack(pack);
    }
}

// --- Packs ---

void VaulaAudioService::AddSoundPack(const std::shared_ptr<VaulaSoundPack>& soundPack) {
    // Packs are compared by pointer, so adding the same pack twice does nothing, while two packs
    // with equal content both load.
    if (!soundPack || std::find(loadedSoundPacks.begin(), loadedSoundPacks.end(), soundPack) != loadedSoundPacks.end()) {
        return;
    }
    loadedSoundPacks.push_back(soundPack);
    for (const auto& clip : soundPack->Clips()) {
        // An empty entry is the pack's fault (ValidateEvents reports it); it maps nothing.
        if (clip) {
            // The clip's name is the only key: when two packs have a clip of the same name, the
            // one added last is found.
            clipsMap[clip->name()] = clip;
        }
    }
}

void VaulaAudioService::RemoveSoundPack(const std::shared_ptr<VaulaSoundPack>& soundPack) {
    const auto loaded = std::find(loadedSoundPacks.begin(), loadedSoundPacks.end(), soundPack);
    if (!soundPack || loaded == loadedSoundPacks.end()) {
        return;
    }
    for (const auto& clip : soundPack->Clips()) {
        if (clip) {
            clipsMap.erase(clip->name());
        }
    }
    // Erased last, because soundPack may be a reference to this very list entry and is still read
    // in the loop above.
    loadedSoundPacks.erase(loaded);
}

// Adds to the event maps without clearing them, so events of an earlier init pack stay reachable
// unless the new pack uses the same name or enum id.
void VaulaAudioService::SetInitPack(std::shared_ptr<VaulaInitPack> pack) {
    initPack = std::move(pack);
    LoadInitPack();
}

void VaulaAudioService::LoadInitPack() {
    if (!initPack) {
        return;
    }
    for (const EventEnumPair& pair : initPack->VaulaEvents()) {
        if (pair.vaulaEvent) {
            // Both maps share one event object, so triggering by name and by enum id leads to the
            // same actions.
            eventNamesMap[pair.vaulaEvent->VaulaName()] = pair.vaulaEvent;
            eventEnumMap[pair.enumId] = pair.vaulaEvent;
        }
    }
}

// Returns null for an unknown name, and logs that as an error only while the application is
// playing.
std::shared_ptr<Engine::AudioClip> VaulaAudioService::GetClipUsingName(const std::string& clipName) const {
    const auto found = clipsMap.find(clipName);
    if (found != clipsMap.end()) {
        return found->second;
    }
    if (Engine::Application::isPlaying()) {
        VaulaDebug::LogError("Cannot find any loaded clip with the name " + clipName +
                             ". Make sure its SoundPack is loaded prior to using it");
    }
    return nullptr;
}

// --- Triggering ---

void VaulaAudioService::LogLookup(const std::string& id, const bool found) const {
    if (!found && _vaulaVeskConsole.LogMissingEvents()) {
        VaulaDebug::LogWarning("Event " + id +
                               " not found in the currently loaded events! Make sure it is included in one of the "
                               "loaded sound packs.");
    }
    if (found && _vaulaVeskConsole.LogReceivedAndHandledEvents()) {
        VaulaDebug::Log("Event " + id + " received. It will be handled by the AudioService");
    }
}

// Returns null when the name is unknown. LogLookup reports either outcome only if the matching
// console option is on; the callers log their own error regardless.
std::shared_ptr<VaulaEvent> VaulaAudioService::GetEventFromId(const std::string& id) {
    const auto found = eventNamesMap.find(id);
    std::shared_ptr<VaulaEvent> event = found == eventNamesMap.end() ? nullptr : found->second;
    LogLookup(id, event != nullptr);
    return event;
}

std::shared_ptr<VaulaEvent> VaulaAudioService::GetEventFromId(const int id) {
    const auto found = eventEnumMap.find(id);
    std::shared_ptr<VaulaEvent> event = found == eventEnumMap.end() ? nullptr : found->second;
    LogLookup(std::to_string(id), event != nullptr);
    return event;
}

void VaulaAudioService::TriggerEvent(const std::string& id) {
    TriggerEvent(id, gameObject());
}

void VaulaAudioService::TriggerEvent(const std::string& id, Engine::GameObject& target) {
    std::shared_ptr<VaulaEvent> event = GetEventFromId(id);
    if (!event) {
        VaulaDebug::LogError("Can't trigger the Vaula Event: <color=red>" + id + "</color>. Event not found");
        return;
    }
    // Nothing plays yet. The event waits for DrainEventQueue, so a Stop called directly after this
    // line does not see the players it will start.
    eventQueue.emplace_back(target, std::move(event));
}

void VaulaAudioService::TriggerEvent(const int id) {
    TriggerEvent(id, gameObject());
}

void VaulaAudioService::TriggerEvent(const int id, Engine::GameObject& target) {
    std::shared_ptr<VaulaEvent> event = GetEventFromId(id);
    if (!event) {
        VaulaDebug::LogError(Runtime::Format("Can't trigger the Vaula Event: <color=red>{0}</color>. Event not found", id));
        return;
    }
    eventQueue.emplace_back(target, std::move(event));
}

// --- Actions ---

void VaulaAudioService::Play(const std::shared_ptr<Common::PlayableContainer>& container, Engine::GameObject& target) {
    // The target's instance id becomes the second half of the table key, which is how Stop and
    // ResetContainer with the same target find this player again.
    Play(container, target.GetInstanceID(), VaulaEventCallBackType::NONE, nullptr, std::any());
}

void VaulaAudioService::Play(const std::shared_ptr<Common::PlayableContainer>& container, const int hash,
                             const VaulaEventCallBackType type, VaulaCallBack callBack, std::any callBackObject) {
    // A container that is cooling down drops the request silently; it is not queued for later.
    if (!container || container->IsCoolingDown()) {
        return;
    }
    VaulaContainerPlayer& player = playerPool.Get();
    ++activePlayerCount;
    // One key can hold several players, since the same container may be started again for the same
    // target. The player is listed before it starts, so a callback that runs inside player.Play()
    // and stops this id already finds it.
    activePlayers[IdHash{container->VaulaName(), hash}].emplace_back(player);
    player.vaulaPlayableContainer = container;
    // Registered before Play, which calls the clip-started callbacks itself; added afterwards, the
    // callback would miss the first clip.
    if (type != VaulaEventCallBackType::NONE) {
        player.AddCallbackEvent(type, std::move(callBack), std::move(callBackObject));
    }
    player.Play();
}

// Returns a copy of the list. Stopping a player can run callbacks that play or stop other sounds,
// which would change the table while the caller is walking it.
VaulaAudioService::PlayerList VaulaAudioService::PlayersOf(const IdHash& key) const {
    const auto found = activePlayers.find(key);
    return found == activePlayers.end() ? PlayerList() : found->second;
}

void VaulaAudioService::Stop(const std::string& id, const Engine::GameObject& target) {
    Stop(id, target.GetInstanceID());
}

void VaulaAudioService::Stop(const std::string& id, const int hash) {
    for (const auto& player : PlayersOf(IdHash{id, hash})) {
        if (player) {
            player->Stop(false);
        }
    }
}

// Reaches only players that were started with the hash -1. Players started for a game object are
// listed under its instance id; StopAll is the call that covers every hash.
void VaulaAudioService::Stop(const std::string& id) {
    Stop(id, -1);
}

void VaulaAudioService::ResetContainer(const std::string& id, const Engine::GameObject& target) {
    ResetContainer(id, target.GetInstanceID());
}

void VaulaAudioService::ResetContainer(const std::string& id, const int hash) {
    for (const auto& player : PlayersOf(IdHash{id, hash})) {
        if (player) {
            player->ResetContainerIndex();
        }
    }
}

void VaulaAudioService::ResetContainer(const std::string& id) {
    ResetContainer(id, -1);
}

// Matches on the container each player holds now, whatever hash it was started with. The matches
// are gathered first because Stop can run callbacks that change activePlayers, which would
// invalidate the iteration.
void VaulaAudioService::StopAll(const std::string& vaulaName) {
    PlayerList matching;
    for (const auto& [key, players] : activePlayers) {
        for (const auto& player : players) {
            if (player && player->vaulaPlayableContainer && player->vaulaPlayableContainer->VaulaName() == vaulaName) {
                matching.push_back(player);
            }
        }
    }
    for (const auto& player : matching) {
        if (player) {
            player->Stop(false);
        }
    }
}

// One action without a container rejects the whole event, so either all of its actions are
// attempted or none. _TriggerEvent relies on this when it dereferences the containers unchecked.
bool VaulaAudioService::ValidateVaulaAction(const VaulaEvent& event) {
    if (event.Actions().empty()) {
        VaulaDebug::LogError("<color=red>" + event.VaulaName() + "</color> has no actions");
        return false;
    }
    for (const VaulaAction& action : event.Actions()) {
        if (!action.targetPlayableContainer) {
            VaulaDebug::LogError("<color=red>" + event.VaulaName() + "</color> has no assigned container");
            return false;
        }
    }
    return true;
}

void VaulaAudioService::ValidateEvents() const {
    for (const auto& pack : loadedSoundPacks) {
        for (const auto& clip : pack->Clips()) {
            if (!clip) {
                VaulaDebug::LogError(Runtime::Format("<color=red>{0}</color> has an invalid element", pack->name()));
            }
        }
    }
}

void VaulaAudioService::_TriggerEvent(const PostedEventData& posted) {
    if (!ValidateVaulaAction(*posted.vaulaEvent)) {
        return;
    }
    // A copy: an action may not change the list it is walked from.
    const std::vector<VaulaAction> actions = posted.vaulaEvent->Actions();
    for (const VaulaAction& action : actions) {
        const std::string& name = action.targetPlayableContainer->VaulaName();
        // All but StopAll work on the posted target alone. If an event posted for target 42 plays
        // a container, the player is listed under {name, 42}; a Stop posted for 42 finds it, while
        // one posted for 43 leaves it playing.
        switch (action.actionType) {
            case VaulaActionType::Play:
                Play(action.targetPlayableContainer, posted.targetId, VaulaEventCallBackType::NONE, nullptr,
                     std::any());
                break;
            case VaulaActionType::Stop:
                Stop(name, posted.targetId);
                break;
            case VaulaActionType::Reset:
                ResetContainer(name, posted.targetId);
                break;
            case VaulaActionType::StopAll:
                StopAll(name);
                break;
        }
    }
}

// --- Frame ---

void VaulaAudioService::DrainEventQueue() {
    // An event posted by a callback during the drain goes to the back of the queue and is handled
    // in this same loop.
    while (!eventQueue.empty()) {
        const PostedEventData posted = eventQueue.front();
        // Removed before it runs, so an event that throws is not tried again. It has to be copied
        // out first, as pop_front destroys the queued element.
        eventQueue.pop_front();
        try {
            _TriggerEvent(posted);
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error, this);
            // Ends this drain only: the events behind the failed one stay queued for the next
            // LateUpdate.
            return;
        }
    }
}

void VaulaAudioService::CleanUpIdlePlayers() {
    if (activePlayers.empty()) {
        return;
    }
    playersToRemove.clear();
    for (auto& [key, players] : activePlayers) {
        // Walks backwards so that erasing does not shift entries still to be visited. With three
        // players, erasing index 1 moves index 2 down, and that one has been checked already.
        for (std::size_t i = players.size(); i-- > 0;) {
            const Engine::Ref<VaulaContainerPlayer> player = players[i];
            if (player && player->IsPlaying()) {
                continue;
            }
            // A destroyed player only leaves the table; a live one goes back to the pool.
            if (player) {
                // Cleared before the player goes back, so that while it sits in the pool its
                // Update schedules nothing and Stop returns at once.
                player->vaulaPlayableContainer = nullptr;
                playerPool.Return(*player);
            }
            --activePlayerCount;
            players.erase(players.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (players.empty()) {
            // Only noted here: erasing the key inside the loop would invalidate the iterator the
            // loop is standing on.
            playersToRemove.push_back(key);
        }
    }
    for (const IdHash& key : playersToRemove) {
        activePlayers.erase(key);
    }
}

void VaulaAudioService::Update() {
    playerCleanupTime += Engine::Time::deltaTime();
    // A player that has finished therefore stays listed, and out of the pool, until the next
    // sweep.
    if (playerCleanupTime > playerCleanupInterval) {
        CleanUpIdlePlayers();
        playerCleanupTime = 0.0f;
    }
}

void VaulaAudioService::LateUpdate() {
    DrainEventQueue();
}

}  // namespace Vaula
