/*
 * Plays one container at a time through two or more audio sources. Play asks the container for a
 * handle and schedules its clip on an idle source. If more clips follow, Update schedules each one
 * ahead of the current clip's end; otherwise a timer waits for the end. The timer, a finished
 * fade-out and an instant stop all meet in ResetPlayParams, which resets the container and calls
 * the finished callbacks. runInProgress_ marks a run that still has to be ended, m_PlayStarted one
 * that still needs clips.
 */
#include "Vaula/Components/VaulaContainerPlayer.hpp"

#include "Engine/AudioSystem.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Random.hpp"
#include "Engine/Templates.hpp"
#include "Engine/Time.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/Format.hpp"
#include "Vaula/Common/Containers/SequencePlayableContainer.hpp"
#include "Vaula/Components/VaulaAudioService.hpp"
#include "Vaula/VaulaDebug.hpp"

#include <algorithm>
#include <cmath>

namespace Vaula {

namespace {

// Clip start times are all on this audio clock, so m_NextStartTime may only be compared with
// Now(), not with the frame or real-time clocks used by the routines below.
double Now() {
    return Engine::AudioSettings::dspTime();
}

float Clamp01(const float value) {
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// The sign as -1, 0 or 1 (0 leaves a duration unscaled).
float Sign(const float value) {
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

}  // namespace

void VaulaContainerPlayer::RegisterTemplate() {
    Engine::Templates::Register(TemplateName, [](Engine::GameObject& root) {
        root.AddComponent<Engine::AudioSource>();
        root.AddComponent<Engine::AudioSource>();
        root.AddComponent<VaulaContainerPlayer>();
    });
}

void VaulaContainerPlayer::SetAudioService(VaulaAudioService* service) {
    audioService = service;
}

void VaulaContainerPlayer::Awake() {
    // The fade-out ramps the first two sources, and a continuous run needs one for the
    // current clip and one for the next: a player has at least two.
    while (gameObject().GetComponents<Engine::AudioSource>().size() < 2) {
        gameObject().AddComponent<Engine::AudioSource>();
    }
    m_AudioSources.clear();
    for (Engine::AudioSource* source : gameObject().GetComponents<Engine::AudioSource>()) {
        m_AudioSources.emplace_back(source);
    }
}

// The container is shared and keeps state for each game object, so this object's part has to be
// removed when the player goes away.
void VaulaContainerPlayer::OnDestroy() {
    if (vaulaPlayableContainer) {
        vaulaPlayableContainer->ClearSceneObjectStates(gameObject());
    }
}

// Only the container and the service are carried over. The sources belong to the game object, so
// the copy collects its own in Awake, and run state and callbacks start fresh.
Engine::Component* VaulaContainerPlayer::CloneTo(Engine::GameObject& target) const {
    auto& copy = target.AddComponent<VaulaContainerPlayer>();
    copy.vaulaPlayableContainer = vaulaPlayableContainer;
    copy.audioService = audioService;
    return &copy;
}

// One playing source is enough, so a player stays busy while clips overlap or hand over to each
// other.
bool VaulaContainerPlayer::IsPlaying() const {
    return std::any_of(m_AudioSources.begin(), m_AudioSources.end(),
                       [](const Engine::Ref<Engine::AudioSource>& source) { return source && source->isPlaying(); });
}

void VaulaContainerPlayer::SetAllVolumes(const float volume) {
    for (const auto& source : m_AudioSources) {
        if (source) {
            source->SetVolume(volume);
        }
    }
}

// Takes the first idle source. When all are busy the list grows by one, so this does not fail, and
// the added source is reused by later clips.
Engine::AudioSource& VaulaContainerPlayer::ToggleAudioSource() {
    for (const auto& source : m_AudioSources) {
        if (source && !source->isPlaying()) {
            return *source;
        }
    }
    VaulaDebug::LogWarning("Running out of audioSources. Adding a new AudioSource to the Player gameobject...");
    Engine::AudioSource& added = gameObject().AddComponent<Engine::AudioSource>();
    m_AudioSources.emplace_back(added);
    return added;
}

void VaulaContainerPlayer::CaculateCumulativeVolumeAndPitch() {
    m_CumulativeVolumeFromParents = vaulaPlayableContainer->GetCumulativeVolume();
    m_CumulativePitchFromParents = vaulaPlayableContainer->GetCumulativePitch();
}

std::shared_ptr<Engine::AudioClip> VaulaContainerPlayer::FindClip(const Common::PlayHandle& handle) const {
    // The empty handle names no clip: nothing to look up (the container has said why).
    if (!handle.clipName || audioService.Get() == nullptr) {
        return nullptr;
    }
    return audioService->GetClipUsingName(*handle.clipName);
}

void VaulaContainerPlayer::LogPlaying(const double duration, const Engine::AudioSource& source) const {
    if (audioService.Get() == nullptr || !audioService->vaulaVeskConsole().LogVaulaContainerPlayerDebug()) {
        return;
    }
    VaulaDebug::Log("Playing an instance of " + vaulaPlayableContainer->VaulaName() + " - " +
                    Runtime::Format("clip duration: {0}, ", duration) +
                    Runtime::Format("m_NextStartTime: {0}, ", m_NextStartTime) +
                    Runtime::Format("timeSamples: {0}, ", source.timeSamples()) +
                    Runtime::Format("LookAheadTime : {0}", LookAheadTime));
}

void VaulaContainerPlayer::Play() {
    // Held for the whole call: a clip-started callback may clear the player's container.
    const std::shared_ptr<Common::PlayableContainer> container = vaulaPlayableContainer;
    if (!container) {
        return;
    }
    if (IsPlaying()) {
        VaulaDebug::LogWarning("Requests to play while container is already playing are dropped. (gameobject: " +
                               gameObject().name());
        return;
    }
    // A fade-out left over from the previous run would otherwise keep lowering the new clip's
    // volume, then stop it and end its run.
    if (fadeOutCoroutine) {
        StopCoroutine(fadeOutCoroutine);
    }
    Engine::AudioSource& source = ToggleAudioSource();
    CaculateCumulativeVolumeAndPitch();
    const Common::PlayHandle handle = container->Play(m_CumulativeVolumeFromParents, m_CumulativePitchFromParents,
                                                      container->RuntimeMixerGroup(), gameObject());
    // The container has moved on for this object: from here the run has to be ended.
    runInProgress_ = true;
    const std::shared_ptr<Engine::AudioClip> clip = FindClip(handle);
    // Leaves runInProgress_ set, so a later Stop finds nothing to fade and goes straight to
    // ResetPlayParams, which resets the container.
    if (!clip) {
        return;
    }
    const int start = CalculateStartSample(handle.randomStart, handle.startTime, *clip);
    InitializeAndPlayAudioSource(source, clip, handle, start);
    container->SetPlayStartTime(Now());
    // Has to be read before the fade-in starts, because FadeInRoutine sets every source to 0 and
    // then climbs back to this value.
    m_FadeInTargetVolume = source.volume();
    const double duration = CalculateClipDuration(*clip, handle.mixedPitch, start);
    m_NextStartTime = handle.scheduledStartTime + duration;
    // Half of the time left until the next start. If a clip of 4 s is scheduled for 10.0 and Now()
    // is 10.0, m_NextStartTime is 14.0 and this is 2.0, so Update schedules the following clip
    // once the clock passes 12.0.
    LookAheadTime = (m_NextStartTime - Now()) * 0.5;
    // Checked again because a clip-started callback may have cleared it, and LogPlaying reads its
    // name.
    if (vaulaPlayableContainer) {
        LogPlaying(duration, source);
    }
    StartFadeInCoroutine(source, handle);
    // With more to play, Update takes over and the last clip starts the end timer. Otherwise the
    // timer starts here and covers the container's delay as well as the clip.
    if (handle.hasMoreToPlay) {
        m_PlayStarted = true;
    } else {
        const float delay = container->m_DelayActive ? container->m_Delay : 0.0f;
        StartResetPlayParamsCoroutine(static_cast<float>(static_cast<double>(delay) + duration));
    }
}

void VaulaContainerPlayer::InitializeAndPlayAudioSource(Engine::AudioSource& source,
                                                        const std::shared_ptr<Engine::AudioClip>& clip,
                                                        const Common::PlayHandle& handle, const int startSample) {
    source.SetClip(clip);
    source.SetVolume(handle.mixedVolume);
    source.SetPitch(handle.mixedPitch);
    source.SetOutputAudioMixerGroup(handle.finalMixerGroup);
    // Clip, pitch and position are all in place before the source is scheduled, so it starts with
    // the right settings.
    source.SetTimeSamples(startSample);
    source.PlayScheduled(handle.scheduledStartTime);
    // A snapshot: a callback may register or clear callbacks.
    const std::vector<CallBackEventInfo> callbacks = callBackEvents;
    // The callbacks run when the clip is scheduled, which can be before it is heard; the start
    // time passed along tells them when that will be.
    for (const CallBackEventInfo& info : callbacks) {
        if (HasFlag(info.eventType, VaulaEventCallBackType::CLIP_STARTED_PLAYING) && info.callBack) {
            info.callBack(std::any(ClipCallBackObject{info.callBackObject, clip, handle.scheduledStartTime,
                                                      clip->length()}),
                          VaulaEventCallBackType::CLIP_STARTED_PLAYING);
        }
    }
}

int VaulaContainerPlayer::CalculateStartSample(const bool randomStart, const float startTime,
                                               const Engine::AudioClip& clip) {
    // Keeps the start at least 10 ms before the clip's end. For a 2 s clip at 44100 Hz, max is
    // 1.99, so a startTime of 5 is cut to 1.99 and gives sample 87759.
    const float max = clip.length() - 0.01f;
    const auto frequency = static_cast<float>(clip.frequency());
    if (randomStart) {
        return static_cast<int>(std::nearbyint(Engine::Random::Range(0.0f, max) * frequency));
    }
    // Below 0 first, then above the end, as a clamp to [0, max] tests them.
    const float at = startTime < 0.0f ? 0.0f : (startTime > max ? max : startTime);
    const int sample = static_cast<int>(std::nearbyint(at * frequency));
    // Reached when the clip is shorter than 10 ms, which makes max negative. A 4 ms clip at 44100
    // Hz with startTime 0 gives -0.006 s, which rounds to sample -265.
    if (sample < 0) {
        throw Runtime::Exception(
            Runtime::Format("[VAULA] Clip <color=yellow>{0}</color> length can't be {1}, ", clip.name(),
                            clip.length()) +
            Runtime::Format("increase the <color=yellow>{0}</color> length of the audio clip to at least {1}ms",
                            clip.name(), 10));
    }
    return sample;
}

double VaulaContainerPlayer::CalculateClipDuration(const Engine::AudioClip& clip, const float pitchRatio,
                                                   const int startSample) {
    const double seconds = static_cast<double>(clip.samples() - startSample) / static_cast<double>(clip.frequency());
    const float scale = std::pow(std::fabs(pitchRatio), -Sign(pitchRatio));
    return seconds * static_cast<double>(scale);
}

void VaulaContainerPlayer::Update() {
    if (!m_PlayStarted) {
        return;
    }
    // The container may be taken away in the middle of a run, by a callback or by the service's
    // cleanup; the run then gets no further clips.
    if (!vaulaPlayableContainer) {
        m_PlayStarted = false;
        return;
    }
    if (Now() > m_NextStartTime - LookAheadTime) {
        ScheduleNextClip();
    }
}

void VaulaContainerPlayer::ScheduleNextClip() {
    // Held locally for the same reason as in Play: the callbacks for this clip may clear the
    // member.
    const std::shared_ptr<Common::PlayableContainer> container = vaulaPlayableContainer;
    Engine::AudioSource& source = ToggleAudioSource();
    // The ancestors' factors were drawn at the first play of the run and are kept.
    const Common::PlayHandle handle = container->Play(m_CumulativeVolumeFromParents, m_CumulativePitchFromParents,
                                                      container->RuntimeMixerGroup(), m_NextStartTime, gameObject());
    const std::shared_ptr<Engine::AudioClip> clip = FindClip(handle);
    if (!clip) {
        return;
    }
    // Every clip after the first of a run starts at its first sample.
    InitializeAndPlayAudioSource(source, clip, handle, 0);
    m_FadeInTargetVolume = source.volume();
    const double duration = CalculateClipDuration(*clip, handle.mixedPitch, 0);
    // Built on the scheduled start and not on Now(), so the clips join without a gap and frame
    // timing does not add up to drift.
    m_NextStartTime = handle.scheduledStartTime + duration;
    LookAheadTime = (m_NextStartTime - Now()) * 0.5;
    if (vaulaPlayableContainer) {
        LogPlaying(duration, source);
    }
    if (!handle.hasMoreToPlay) {
        m_PlayStarted = false;
        // The timer starts now while the clip starts later, so the wait is added. With Now() at
        // 12, a start at 14 and a duration of 3 s, the run ends after 5 s.
        StartResetPlayParamsCoroutine(static_cast<float>(duration + (handle.scheduledStartTime - Now())));
    }
}

// Does nothing when no run is in progress. An instant stop ends the run before returning;
// otherwise the sources fade first and FadeOutRoutine ends it.
void VaulaContainerPlayer::Stop(const bool instant) {
    if (!vaulaPlayableContainer || !runInProgress_) {
        return;
    }
    // Both fades write the source volumes, so a fade-in left running would pull against the
    // fade-out.
    if (fadeInCoroutine) {
        StopCoroutine(fadeInCoroutine);
    }
    if (instant) {
        for (const auto& source : m_AudioSources) {
            if (source) {
                source->Stop();
            }
        }
        ResetPlayParams();
        return;
    }
    // The container's own fade-out time counts only when it is above 0; otherwise FadeoutTime is
    // used.
    const float fadeOut =
        vaulaPlayableContainer->m_FadeOut > 0.0f ? vaulaPlayableContainer->m_FadeOut : FadeoutTime;
    bool fading = false;
    // A copy: a fade-out of length 0 may end the run at once.
    const std::vector<Engine::Ref<Engine::AudioSource>> sources = m_AudioSources;
    for (const auto& source : sources) {
        if (source && source->isPlaying()) {
            fading = true;
            StartFadeOutCoroutine(*source, fadeOut);
        }
    }
    // Compares the whole value and not a single flag: an entry registered for the finished event
    // alone is dropped, while one that combines it with other flags stays and is still called by
    // ResetPlayParams.
    std::erase_if(callBackEvents, [](const CallBackEventInfo& info) {
        return info.eventType == VaulaEventCallBackType::CONTAINER_FINISHED_PLAYING;
    });
    // The pending end timer would otherwise call ResetPlayParams as well, possibly in the middle
    // of the fade.
    if (ResetAfterPlayingCoroutineOne()) {
        StopResetAfterPlayingCoroutine();
    }
    // Nothing left to fade: the run ends now, as it would at the end of a fade, so the
    // container is reset and the remaining finished callbacks run.
    if (!fading) {
        ResetPlayParams();
    }
}

// The flags are cleared before the callbacks run, so a finished callback that calls Stop returns
// at once instead of ending the same run again. The container is held locally because a callback
// may clear the member.
void VaulaContainerPlayer::ResetPlayParams() {
    m_PlayStarted = false;
    runInProgress_ = false;
    const std::shared_ptr<Common::PlayableContainer> container = vaulaPlayableContainer;
    if (container) {
        container->ResetContainer(gameObject());
    }
    const std::vector<CallBackEventInfo> callbacks = callBackEvents;
    for (const CallBackEventInfo& info : callbacks) {
        if (HasFlag(info.eventType, VaulaEventCallBackType::CONTAINER_FINISHED_PLAYING)) {
            if (info.callBack) {
                info.callBack(info.callBackObject, VaulaEventCallBackType::CONTAINER_FINISHED_PLAYING);
            }
            if (container) {
                container->RemovePlayerEntry(gameObject());
            }
        }
    }
    // Callbacks last for one run. Players are pooled, so any left here would be called for the
    // next container.
    callBackEvents.clear();
}

void VaulaContainerPlayer::AddCallbackEvent(const VaulaEventCallBackType type, VaulaCallBack callBack,
                                            std::any callBackObject) {
    callBackEvents.emplace_back(type, std::move(callBack), std::move(callBackObject));
}

// Only a sequence container has an index to reset; for other kinds, and for a player without a
// container, the cast gives null and nothing happens.
void VaulaContainerPlayer::ResetContainerIndex() {
    auto* const sequence = dynamic_cast<Common::SequencePlayableContainer*>(vaulaPlayableContainer.get());
    if (sequence != nullptr) {
        sequence->ResetContainerIndex();
        sequence->ResetPlayCount(gameObject());
    }
}

// The shared empty map lets a reference be returned even without a container. Otherwise the map
// belongs to the container, so the reference must not outlive it.
const std::unordered_map<int, int>& VaulaContainerPlayer::PlayerCounts() const {
    static const std::unordered_map<int, int> none;
    return vaulaPlayableContainer ? vaulaPlayableContainer->m_PlayCounts : none;
}

// --- Routines ---

void VaulaContainerPlayer::StartFadeInCoroutine(Engine::AudioSource& /*source*/, const Common::PlayHandle& handle) {
    fadeInCoroutine = StartCoroutine(FadeInRoutine(handle.scheduledStartTime));
}

void VaulaContainerPlayer::StartFadeOutCoroutine(Engine::AudioSource& /*source*/, const float fadeOutTime) {
    fadeOutCoroutine = StartCoroutine(FadeOutRoutine(fadeOutTime));
}

void VaulaContainerPlayer::StartResetPlayParamsCoroutine(const float clipDuration) {
    resetAfterPlayingStarted = true;
    resetAfterPlayingCoroutine = StartCoroutine(ResetPlayParamsRoutine(clipDuration));
}

void VaulaContainerPlayer::StopResetAfterPlayingCoroutine() {
    if (resetAfterPlayingCoroutine) {
        StopCoroutine(resetAfterPlayingCoroutine);
    }
}

Engine::Routine VaulaContainerPlayer::FadeInRoutine(const double startTime) {
    // Waits one frame for a container to be set, and gives up without touching the volumes if
    // there is still none.
    if (!vaulaPlayableContainer) {
        co_yield nullptr;
        if (!vaulaPlayableContainer) {
            co_return;
        }
    }
    const float fadeIn = std::max(vaulaPlayableContainer->m_FadeIn, 0.0f);
    float timer = 0.0f;
    SetAllVolumes(0.0f);
    // Sources stay at 0 until the scheduled start, so the ramp begins with the sound and not with
    // the call.
    while (Now() < startTime) {
        co_yield nullptr;
    }
    while (timer < fadeIn) {
        // With a fade-in of 2 s and a target of 0.8, the volume after 0.5 s is 0.25 * 0.8 = 0.2. A
        // fade-in of 0 skips this loop, and so the division, and goes straight to the target.
        SetAllVolumes(Clamp01(timer / fadeIn) * m_FadeInTargetVolume);
        timer += Engine::Time::deltaTime();
        co_yield nullptr;
    }
    SetAllVolumes(m_FadeInTargetVolume);
}

Engine::Routine VaulaContainerPlayer::FadeOutRoutine(const float fadeOutTime) {
    const auto volumeAt = [this](const std::size_t index) {
        return index < m_AudioSources.size() && m_AudioSources[index] ? m_AudioSources[index]->volume() : 0.0f;
    };
    const auto setFirstTwo = [this](const float volume) {
        for (std::size_t i = 0; i < 2 && i < m_AudioSources.size(); ++i) {
            if (m_AudioSources[i]) {
                m_AudioSources[i]->SetVolume(volume);
            }
        }
    };
    float timer = 0.0f;
    // Both sources are ramped from the louder one's level, so during a handover the quieter one is
    // raised to the same volume.
    const float loudest = std::max(volumeAt(0), volumeAt(1));
    while (timer < fadeOutTime) {
        // Falls in a straight line: from 0.8 with a fade of 2 s, the volume after 0.5 s is 0.8 -
        // 0.8 * 0.25 = 0.6.
        setFirstTwo(loudest + (0.0f - loudest) * Clamp01(timer / fadeOutTime));
        timer += Engine::Time::deltaTime();
        co_yield nullptr;
    }
    // Covers every source, since ones added by ToggleAudioSource lie beyond the two that were
    // ramped and are still playing at their own volume.
    for (const auto& source : m_AudioSources) {
        if (source) {
            source->SetVolume(0.0f);
            source->Stop();
        }
    }
    ResetPlayParams();
}

Engine::Routine VaulaContainerPlayer::ResetPlayParamsRoutine(const float duration) {
    // A fixed deadline is compared each frame, so uneven frame times do not add up. A duration of
    // 0 or less ends the run without waiting a frame.
    const double deadline = Engine::Time::realtimeSinceStartupAsDouble() + static_cast<double>(duration);
    while (Engine::Time::realtimeSinceStartupAsDouble() < deadline) {
        co_yield nullptr;
    }
    ResetPlayParams();
}

}  // namespace Vaula
