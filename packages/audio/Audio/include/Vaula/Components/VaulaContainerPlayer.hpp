#pragma once
// Plays one playable container at a time on the audio sources of its scene object: the
// first clip at once (or after the run's delay), each next clip scheduled ahead on the
// audio clock so that clips join without a gap. A run ends with ResetPlayParams, which
// resets the container and calls the finished callbacks.
#include "Engine/AudioClip.hpp"
#include "Engine/AudioSource.hpp"
#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"
#include "Vaula/Common/Containers/PlayableContainer.hpp"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vaula {

class VaulaAudioService;

enum class VaulaEventCallBackType : int {
    NONE = 0,
    CONTAINER_FINISHED_PLAYING = 1,
    CLIP_STARTED_PLAYING = 2,
};

constexpr VaulaEventCallBackType operator|(VaulaEventCallBackType a, VaulaEventCallBackType b) {
    return static_cast<VaulaEventCallBackType>(static_cast<int>(a) | static_cast<int>(b));
}
// Whether `set` contains every flag of `flag`.
constexpr bool HasFlag(VaulaEventCallBackType set, VaulaEventCallBackType flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag) && flag != VaulaEventCallBackType::NONE;
}

using VaulaCallBack = std::function<void(const std::any& callBackObject, VaulaEventCallBackType type)>;

struct CallBackEventInfo {
    CallBackEventInfo(const VaulaEventCallBackType type, VaulaCallBack callBack, std::any callBackObject)
        : eventType(type), callBack(std::move(callBack)), callBackObject(std::move(callBackObject)) {}

    VaulaEventCallBackType eventType;
    VaulaCallBack callBack;
    std::any callBackObject;
};

// What a clip-started callback receives as its object.
struct ClipCallBackObject {
    std::any callBackObject;
    std::shared_ptr<Engine::AudioClip> clip;
    double scheduledTime = 0.0;
    float clipLength = 0.0f;  // seconds, not scaled by pitch
};

class VaulaContainerPlayer : public Engine::Behaviour {
public:
    // Fade-out used when the container's own is not positive.
    static constexpr float FadeoutTime = 0.1f;
    // The library's player template: a "Player" object with two audio sources.
    static constexpr const char* TemplateName = "VaulaContainerPlayer";
    // Registers (or replaces) that template.
    static void RegisterTemplate();

    // The container being played, or none; set by the service at each play.
    std::shared_ptr<Common::PlayableContainer> vaulaPlayableContainer;
    // Half the time that remained of the last scheduled clip when it was scheduled.
    double LookAheadTime = 0.5;

    VaulaAudioService* AudioService() const { return audioService.Get(); }
    void SetAudioService(VaulaAudioService* service);
    float CumulativeVolumeFromParents() const noexcept { return m_CumulativeVolumeFromParents; }
    void SetCumulativeVolumeFromParents(const float value) noexcept { m_CumulativeVolumeFromParents = value; }
    float CumulativePitchFromParents() const noexcept { return m_CumulativePitchFromParents; }
    void SetCumulativePitchFromParents(const float value) noexcept { m_CumulativePitchFromParents = value; }
    const std::vector<Engine::Ref<Engine::AudioSource>>& AudioSources() const noexcept { return m_AudioSources; }
    double NextStartTime() const noexcept { return m_NextStartTime; }
    bool PlayStarted() const noexcept { return m_PlayStarted; }
    const std::vector<CallBackEventInfo>& CallBackEvents() const noexcept { return callBackEvents; }

    // --- Overridable steps ---
    // A delayed-reset routine has been started at some time.
    virtual bool ResetAfterPlayingCoroutineOne() const { return resetAfterPlayingStarted; }
    virtual void StopResetAfterPlayingCoroutine();
    virtual void StartFadeInCoroutine(Engine::AudioSource& source, const Common::PlayHandle& handle);
    virtual void StartFadeOutCoroutine(Engine::AudioSource& source, float fadeOutTime);
    virtual void StartResetPlayParamsCoroutine(float clipDuration);

    // Starts a run: the container's first clip on a free source.
    void Play();
    // Any source is playing or scheduled.
    bool IsPlaying() const;
    // Fades the playing sources out (or stops them at once) and ends the run. A run that
    // has already ended is left alone: the container's run-time state is shared with every
    // other player of it, and resetting it again would clear their runs.
    void Stop(bool instant = false);
    // A run was started and has not ended yet.
    bool RunInProgress() const noexcept { return runInProgress_; }
    void AddCallbackEvent(VaulaEventCallBackType type, VaulaCallBack callBack, std::any callBackObject);
    // A sequence container starts again at its first child.
    void ResetContainerIndex();
    // The container's play counts (empty without a container).
    const std::unordered_map<int, int>& PlayerCounts() const;
    void CaculateCumulativeVolumeAndPitch();
    void InitializeAndPlayAudioSource(Engine::AudioSource& source, const std::shared_ptr<Engine::AudioClip>& clip,
                                      const Common::PlayHandle& handle, int startSample);
    // The first sample to play: random, or the start time clamped into the clip. Throws
    // Runtime::Exception for a clip shorter than 0.01 s.
    static int CalculateStartSample(bool randomStart, float startTime, const Engine::AudioClip& clip);
    // Seconds from startSample to the clip's end at the given pitch.
    static double CalculateClipDuration(const Engine::AudioClip& clip, float pitchRatio, int startSample);
    // The first free source; a new one (with a warning) when all are busy.
    Engine::AudioSource& ToggleAudioSource();
    // Ends the run.
    void ResetPlayParams();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    Engine::Component* CloneTo(Engine::GameObject& target) const override;

private:
    Engine::Routine FadeInRoutine(double startTime);
    Engine::Routine FadeOutRoutine(float fadeOutTime);
    Engine::Routine ResetPlayParamsRoutine(float duration);

    // Schedules the next clip of a continuous run once the look-ahead point is passed.
    void ScheduleNextClip();
    std::shared_ptr<Engine::AudioClip> FindClip(const Common::PlayHandle& handle) const;
    void LogPlaying(double duration, const Engine::AudioSource& source) const;
    void SetAllVolumes(float volume);

    Engine::Ref<VaulaAudioService> audioService;
    std::vector<Engine::Ref<Engine::AudioSource>> m_AudioSources;
    double m_NextStartTime = 0.0;
    bool m_PlayStarted = false;
    Engine::Coroutine fadeInCoroutine;
    Engine::Coroutine fadeOutCoroutine;
    Engine::Coroutine resetAfterPlayingCoroutine;
    bool resetAfterPlayingStarted = false;
    bool runInProgress_ = false;
    float m_FadeInTargetVolume = 0.0f;
    float m_CumulativeVolumeFromParents = 1.0f;
    float m_CumulativePitchFromParents = 1.0f;
    std::vector<CallBackEventInfo> callBackEvents;
};

}  // namespace Vaula
