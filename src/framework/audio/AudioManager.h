/*
 * Three layers share the work: the controller picks a channel and a clip's volume, the manager
 * hands out players, and a player drives one audio source. Manager and player are tied both ways:
 * the player asks the manager for channel volume and pause state, and the manager learns of
 * starts, stops and destruction through the player's events. Play calls return a borrowed player:
 * after its stop it is pooled and may carry another clip, so the pointer should not be used past
 * that point.
 */
#pragma once
// Sound channels (effects, music, voice): an AudioManager plays clips through pooled
// AudioPlayers, applies the channel volume, pauses and resumes its players together and takes
// finished ones back. Players fade in and out in game time and can follow a moving object.

#include <list>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "src/framework/collections/AuthoredCollections.h"
#include "src/framework/core/ResettableComponent.h"

namespace Game::Shapes::Engine::Audio {

class AudioManager;

class AudioPlayer : public Components::ResettableComponent {
public:
    // Tells Update which fade to advance. Both fades end in Normal, FadeOut by stopping the player
    // as well.
    enum class State { Normal = 0, FadeIn = 1, FadeOut = 2 };

    void Initialize(AudioManager* theManager) { mManager = engine::Ref<AudioManager>(theManager); }
    bool Set(engine::AudioClip* theClip);

    bool Play(bool theLoop, float theVolume, engine::Transform* theSource, bool theFollowSource);
    bool PlayDelayed(float theDelay, bool theLoop, float theVolume, engine::Transform* theSource, bool theFollowSource);
    // A duration of 0 or less reaches full volume on the first unpaused Update.
    bool FadeIn(float theFadeDuration, bool theLoop, float theVolume, engine::Transform* theSource, bool theFollowSource);
    bool FadeOut(float theFadeDuration);
    bool Stop();
    bool Pause();
    bool Continue();
    void UpdateVolume();

    engine::AudioClip* AudioClip() const;
    // The player's own volume, before channel volume and fade are applied.
    float Volume() const { return mVolume; }
    void SetVolume(float theVolume);
    float Duration() const;
    // Stays true while an active player is paused, whereas IsPlaying asks the source itself.
    bool IsActive() const { return mIsActive; }
    bool IsPlaying() const;
    bool IsPaused() const { return mIsPaused; }
    AudioManager* Manager() const { return mManager.get(); }
    // An opaque pointer for callers, not owned and reset to null when the player is exposed again.
    const void* Tag() const { return mTag; }
    void SetTag(const void* theTag) { mTag = theTag; }
    State CurrentState() const { return mState; }
    float FadeVolumeScale() const { return mFadeVolumeScale; }
    engine::AudioSource* Source() const { return mAudio.get(); }

    // Handlers last for one use of the player, as disposal clears them. The start event is raised
    // inside the play call, before a caller of the manager has the player in hand.
    engine::Event<AudioPlayer*>& StartEvent() { return mStartEvent; }
    engine::Event<AudioPlayer*>& StopEvent() { return mStopEvent; }
    engine::Event<AudioPlayer*>& DestroyEvent() { return mDestroyEvent; }

    void Update() override;
    // Keeps Update from taking a source silenced by an application pause for a finished one.
    void OnApplicationPause(bool paused) override { mIsAppPause = paused; }
    void OnDestroy() override;

protected:
    void OnStart();
    void OnStop();
    void OnExpose() override;
    void OnDispose() override;

private:
    bool StartPlayback(State theState, float theFadeDuration, float theDelay, bool theLoop, float theVolume,
               engine::Transform* theSource, bool theFollowSource);
    std::string Describe() const;

    engine::Ref<AudioManager> mManager;
    engine::Ref<engine::AudioSource> mAudio;
    float mVolume = 1;
    // Kept apart from mVolume, so that a fade does not overwrite the volume that was asked for.
    float mFadeVolumeScale = 1;
    bool mIsActive = false;
    bool mIsPaused = false;
    bool mIsAppPause = false;
    State mState = State::Normal;
    const void* mTag = nullptr;
    // Game time elapsed in the current fade, compared with mFadeDuration.
    float mFadeTime = 0;
    float mFadeDuration = 0;
    engine::Event<AudioPlayer*> mStartEvent;
    engine::Event<AudioPlayer*> mStopEvent;
    engine::Event<AudioPlayer*> mDestroyEvent;
    // Set only when the player is to follow the object.
    engine::Ref<engine::Transform> mSourceObject;
};

class AudioManager : public engine::Behaviour {
public:
    // Template player copied for new players; may be empty.
    engine::Ref<AudioPlayer> _Etalon;

    virtual std::string GetManagerName() const { return "BaseAudio"; }

    // Returns null without a clip or when no player could be started.
    AudioPlayer* Play(engine::AudioClip* theClip, bool theLoop = false, float theVolume = 1,
                      engine::Transform* theSource = nullptr, bool theFollowSource = true);
    AudioPlayer* SimplePlay(engine::AudioClip* theClip) { return Play(theClip, false, 1, nullptr, true); }
    // Never loops.
    AudioPlayer* PlayDelayed(engine::AudioClip* theClip, float theDelay, bool theLoop = false, float theVolume = 1,
                             engine::Transform* theSource = nullptr, bool theFollowSource = true);
    AudioPlayer* FadeIn(engine::AudioClip* theClip, float theFadeDuration, bool theLoop = false, float theVolume = 1,
                        engine::Transform* theSource = nullptr, bool theFollowSource = true);
    // Only when the clip is not already playing through PlaySingle on this channel; unlooped.
    AudioPlayer* PlaySingle(engine::AudioClip* theClip, bool theLoop = false, float theVolume = 1,
                            engine::Transform* theSource = nullptr, bool theFollowSource = true);

    void Pause();
    void Continue();
    bool IsPause() const { return mIsPause; }
    float Volume() const { return mVolume; }
    void SetVolume(float theVolume);
    // The fraction is cut off, not rounded: a volume of 0.555 gives 55.
    int IntVolume() const { return static_cast<int>(mVolume * 100); }
    // 50 becomes 0.5; 150 becomes 1.5, which SetVolume clamps to 1.
    void SetIntVolume(int theVolume) { SetVolume(static_cast<float>(theVolume) / 100.0f); }

    AudioPlayer* Allocate();
    AudioPlayer* Construct(engine::AudioClip* theClip);
    // Returns false for null and for a player of another manager, which is left untouched.
    bool Free(AudioPlayer* thePlayer);
    void DestroyUnused();

    int StartedCount() const;
    int SpareCount() const;

    // Reapplies the volumes on each frame, on top of the immediate update in SetVolume.
    void Update() override { UpdatePlayers(); }

private:
    template <class StartFn>
    AudioPlayer* PlayWith(engine::AudioClip* theClip, StartFn start);
    void UpdatePlayers();
    void OnPlayerStart(AudioPlayer* thePlayer);
    void OnPlayerStop(AudioPlayer* thePlayer);
    void OnPlayerDestroy(AudioPlayer* thePlayer);

    // Started players that have not stopped yet, paused ones included.
    std::list<engine::Ref<AudioPlayer>> mPlayers;
    // Disposed players on inactive objects, waiting for Allocate.
    std::list<engine::Ref<AudioPlayer>> mPool;
    // Clips held by PlaySingle, compared by address and not owned.
    std::set<const engine::AudioClip*> mSingleSounds;
    float mVolume = 1;
    bool mIsPause = false;
};

// A clip's volume in the settings table; records order by the clip's hash code.
struct AudioData {
    engine::Ref<engine::AudioClip> _audioClip;
    float _volumeScale = 1;
    engine::AudioClip* Id() const { return _audioClip.get(); }
    // Compares the clip alone; two records with different volumes for the same clip are equal.
    bool operator==(const AudioData& o) const { return _audioClip.get() == o._audioClip.get(); }
};

struct AudioDataOrder {
    // Two records without a clip count as equivalent, as the strict ordering required by
    // std::stable_sort and std::lower_bound demands.
    static bool Less(const AudioData& a, const AudioData& b) {
        if (!a._audioClip) return static_cast<bool>(b._audioClip); // a missing record sorts first
        if (!b._audioClip) return false;
        return a._audioClip->GetHashCode() < b._audioClip->GetHashCode();
    }
    // The volume of 1 is a filler, since Less looks only at the clip.
    static AudioData MakeProbe(engine::AudioClip* clip) { return AudioData{engine::Ref<engine::AudioClip>(clip), 1}; }
};

// Must be sorted before the first lookup; AudioController::Awake sees to that.
class AudioSettings : public Quillforms::Collections::SortedList<engine::AudioClip*, AudioData, AudioDataOrder> {};

// Plays clips on a channel found in the registry by name, at the volumes of a settings table.
class AudioController : public engine::Behaviour {
public:
    // May be empty, in which case clips play at volume 1.
    engine::Ref<AudioSettings> _audioSettings;
    std::string _audioManagerName;

    void Awake() override;
    // Play calls after this return null, because RawPlay checks the reference.
    void OnDestroy() override { _audioManager.Reset(); }

    // At the table's volume for the clip, or 1; never looped.
    AudioPlayer* SimplePlay(engine::AudioClip* theClip);
    // Skips the table and uses the given volume as it is.
    AudioPlayer* RawPlay(engine::AudioClip* theClip, float theVolumeScale, bool theLoop);
    // Looped as asked, at the table's volume for the clip.
    AudioPlayer* Play(engine::AudioClip* theClip, bool theLoop);
    AudioManager* Manager() const { return _audioManager.get(); }

private:
    engine::Ref<AudioManager> _audioManager;
};

} // namespace Game::Shapes::Engine::Audio
