/*
 * Moves a playhead along a timeline and makes each track act on its target: switching objects on
 * and off, sampling animations, starting and stopping particles, firing signals. Step advances the
 * time and settles what happens at the end, while ApplyTracks does the work for one move of the
 * playhead. The inside_ table remembers, per track and clip, whether the playhead was in the clip,
 * so entering and leaving can be told from staying. It must match the asset's tracks and clips
 * before ApplyTracks runs, and Play and Evaluate size it.
 */
#include "Engine/PlayableDirector.hpp"

#include <algorithm>
#include <cmath>

#include "Engine/GameObject.hpp"
#include "Engine/ParticleSystem.hpp"
#include "Engine/Time.hpp"

namespace Engine {

// An explicit duration of zero or more wins; otherwise the latest clip end counts, and a timeline
// without clips lasts 0.
double TimelineAsset::duration() const {
    if (explicitDuration_ >= 0.0) {
        return explicitDuration_;
    }
    double end = 0.0;
    for (const TimelineTrack& track : tracks) {
        for (const TimelineClip& clip : track.clips) {
            end = std::max(end, clip.end());
        }
    }
    return end;
}

void PlayableDirector::Play() {
    if (!playableAsset) {
        return;
    }
    if (state_ == PlayState::Playing) {
        return;
    }
    state_ = PlayState::Playing;
    // Starting with everything outside makes a clip already under the playhead count as entered,
    // so its object is activated or its particles start.
    inside_.assign(playableAsset->tracks.size(), {});
    for (size_t i = 0; i < playableAsset->tracks.size(); ++i) {
        inside_[i].assign(playableAsset->tracks[i].clips.size(), false);
    }
    // The tiny window behind the playhead lets a signal at exactly the starting time fire.
    ApplyTracks(time_ - 1e-9, time_, true);
    played.Invoke(*this);
}

// Keeps inside_ filled, by which Resume tells a pause from a stop.
void PlayableDirector::Pause() {
    if (state_ != PlayState::Playing) {
        return;
    }
    state_ = PlayState::Paused;
    paused.Invoke(*this);
}

void PlayableDirector::Resume() {
    if (state_ == PlayState::Paused && !inside_.empty()) {
        state_ = PlayState::Playing;
        played.Invoke(*this);
    } else {
        Play();
    }
}

void PlayableDirector::Stop() {
    // Read before inside_ is cleared, so that stopping twice raises the event once.
    const bool wasRunning = state_ == PlayState::Playing || !inside_.empty();
    state_ = PlayState::Paused;
    // Leave every clip the playhead is in, so activations and effects end.
    if (playableAsset && !inside_.empty()) {
        // A playhead at -1 lies before any clip starting at 0 or later, so each one entered is
        // left. The move runs backwards, so no signal fires.
        ApplyTracks(time_, -1.0, true);
    }
    inside_.clear();
    time_ = 0.0;
    if (wasRunning) {
        stopped.Invoke(*this);
    }
}

void PlayableDirector::Evaluate() {
    if (!playableAsset) {
        return;
    }
    if (inside_.size() != playableAsset->tracks.size()) {
        inside_.assign(playableAsset->tracks.size(), {});
        for (size_t i = 0; i < playableAsset->tracks.size(); ++i) {
            inside_[i].assign(playableAsset->tracks[i].clips.size(), false);
        }
    }
    // Equal times make an empty window: poses and activations are refreshed, but signals stay
    // silent.
    ApplyTracks(time_, time_, true);
}

GameObject* PlayableDirector::TargetOf(const TimelineTrack& track) {
    if (GameObject* target = track.target.Get()) {
        return target;
    }
    // A target that was never set means the director's own object. One that was set but can no
    // longer be reached gives null, and its track then does nothing to an object.
    return track.target.Unchecked() == nullptr ? &gameObject() : nullptr;
}

// Applies every track for the playhead moving from `previous` to `now`. Signals
// fire when their start lies in (previous, now]; `jumped` evaluates without firing
// signals behind the playhead.
void PlayableDirector::ApplyTracks(double previous, double now, bool jumped) {
    for (size_t t = 0; t < playableAsset->tracks.size(); ++t) {
        const TimelineTrack& track = playableAsset->tracks[t];
        GameObject* target = TargetOf(track);
        for (size_t c = 0; c < track.clips.size(); ++c) {
            const TimelineClip& clip = track.clips[c];
            // The end is excluded, so of two clips from 0 to 1 and 1 to 2 only the second is
            // active at 1.
            const bool isInside = now >= clip.start && now < clip.end();
            const bool wasInside = inside_[t][c];
            // Updated even without a target, so the table stays in step with the playhead.
            inside_[t][c] = isInside;
            switch (track.kind) {
                case TimelineTrackKind::Activation:
                    // Acts on entering and leaving only, so a change made by other code inside the
                    // clip is not overridden at each step.
                    if (target != nullptr && isInside != wasInside) {
                        target->SetActive(isInside);
                    }
                    break;
                case TimelineTrackKind::Animation:
                    if (target != nullptr && isInside && clip.animation) {
                        // Unlike the other kinds, an animation is applied on every step inside its
                        // clip, using time counted from the clip's start.
                        const float local = static_cast<float>(now - clip.start);
                        clip.animation->SampleAnimation(*target, WrapClipTime(local, clip.animation->length(),
                                                                              clip.animation->wrapMode));
                    }
                    break;
                case TimelineTrackKind::Control:
                    if (target != nullptr && isInside && !wasInside) {
                        for (ParticleSystem* system : target->GetComponentsInChildren<ParticleSystem>()) {
                            // The list already holds the children, so each system is told to play
                            // alone.
                            system->Play(false);
                        }
                    } else if (target != nullptr && !isInside && wasInside) {
                        for (ParticleSystem* system : target->GetComponentsInChildren<ParticleSystem>(true)) {
                            system->Stop(false);
                        }
                    }
                    break;
                case TimelineTrackKind::Signal:
                    // A step from 0.9 to 1.1 fires a signal at 1.0, and the next step, starting at
                    // 1.1, doesn't repeat it.
                    if (clip.signal && !jumped && clip.start > previous && clip.start <= now) {
                        clip.signal();
                    } else if (clip.signal && jumped && previous < clip.start && clip.start <= now &&
                               now - previous < 1e-6) {
                        // Play() at exactly a signal's time fires it.
                        clip.signal();
                    }
                    break;
            }
        }
    }
}

void PlayableDirector::Step(double deltaTime) {
    if (state_ != PlayState::Playing || !playableAsset) {
        return;
    }
    const double previous = time_;
    const double end = duration();
    time_ += deltaTime * speed_;
    if (time_ < end) {
        ApplyTracks(previous, time_, false);
        return;
    }
    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            time_ = end;
            // Clips exclude their end, so the last moment before it is applied; a clip reaching to
            // the end stays entered and keeps its final pose.
            ApplyTracks(previous, std::nextafter(end, 0.0), false);
            break;
        case DirectorWrapMode::Loop:
            // Plays out the rest of the round first, so clips are left and late signals fire. With
            // length 2, time 2.3 then wraps to 0.3.
            ApplyTracks(previous, end, false);
            time_ = end > 0.0 ? std::fmod(time_, end) : 0.0;
            // Starts just below 0 so that signals at time 0 fire in each new round.
            ApplyTracks(-1e-9, time_, false);
            break;
        case DirectorWrapMode::None:
            // Applied before Stop, which sets the time back to 0 and fires no signals itself.
            ApplyTracks(previous, end, false);
            Stop();
            break;
    }
}

void PlayableDirector::OnEnable() { autoPlayPending_ = playOnAwake; }

// Pausing keeps the playhead where it is.
void PlayableDirector::OnDisable() {
    if (state_ == PlayState::Playing) {
        Pause();
    }
}

void PlayableDirector::Update() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        // Skipped if other code has already started the director.
        if (playOnAwake && state_ != PlayState::Playing) {
            Play();
            // The first frame shows time 0; the playhead moves from the next one.
            return;
        }
    }
    Step(static_cast<double>(Time::deltaTime()));
}

// The playhead and play state are not carried over.
Component* PlayableDirector::CloneTo(GameObject& target) const {
    auto& copy = target.AddComponent<PlayableDirector>();
    copy.playableAsset = playableAsset;
    copy.playOnAwake = playOnAwake;
    copy.extrapolationMode = extrapolationMode;
    copy.speed_ = speed_;
    return &copy;
}

}  // namespace Engine
