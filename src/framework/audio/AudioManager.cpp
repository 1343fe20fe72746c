/*
 * Carries a clip from request to reuse. A play call on the manager takes a player from the pool or
 * builds one, hooks the manager's handlers to its events and starts it; the start event puts it on
 * the list of started players. The player's Update then follows the source object, advances fades
 * and notices the end of the clip, and the stop event leads to Free, which disposes and pools the
 * player. Handlers must be hooked before the start, and the clip must be read before disposal.
 */
#include "src/framework/audio/AudioManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "src/framework/core/IoC.h"

namespace Game::Shapes::Engine::Audio {

// ---- AudioPlayer ----

bool AudioPlayer::Set(engine::AudioClip* theClip) {
    engine::AudioSource* source = mAudio.get();
    // A sounding source keeps its clip, so a new one can only be set before the start or after the
    // end.
    if (!source || source->isPlaying()) return false;
    source->clip = engine::Ref<engine::AudioClip>(theClip);
    return true;
}

// Common start of the three play calls. A theDelay below 0 means start at once; 0 or more takes
// the delayed path and turns looping off. Without a source, or while the player is still active,
// it returns false before changing state or raising an event.
bool AudioPlayer::StartPlayback(State theState, float theFadeDuration, float theDelay, bool theLoop, float theVolume,
                        engine::Transform* theSource, bool theFollowSource) {
    engine::AudioSource* source = mAudio.get();
    if (!source || mIsActive) return false;
    mState = theState;
    if (theState == State::FadeIn) {
        mFadeTime = 0;
        mFadeDuration = theFadeDuration;
        // Set before UpdateVolume below, so that a fade-in is silent from its first moment.
        mFadeVolumeScale = 0;
    } else {
        mFadeVolumeScale = 1;
    }
    mVolume = theVolume;
    UpdateVolume();
    source->SetLoop(theDelay >= 0 ? false : theLoop);
    if (theSource) {
        transform()->SetPosition(theSource->position());
        // Without following, the position is copied just this once; with it, Update copies it
        // again on each unpaused frame.
        mSourceObject = theFollowSource ? engine::Ref<engine::Transform>(theSource) : engine::Ref<engine::Transform>();
    } else {
        // Local zero is the manager's own position, since Allocate creates players as its
        // children.
        transform()->SetLocalPosition(engine::Vector3{0, 0, 0});
    }
    if (theDelay >= 0) source->PlayDelayed(theDelay);
    else source->Play();
    // The source is started first and paused afterwards, which leaves Continue something to
    // resume.
    if (mManager && mManager->IsPause()) Pause();
    mIsActive = source->isPlaying();
    // The manager lists the player through this event, so a start refused above does not reach
    // mPlayers.
    mStartEvent.Raise(this);
    return true;
}

bool AudioPlayer::Play(bool theLoop, float theVolume, engine::Transform* theSource, bool theFollowSource) {
    return StartPlayback(State::Normal, 0, -1, theLoop, theVolume, theSource, theFollowSource);
}

bool AudioPlayer::PlayDelayed(float theDelay, bool theLoop, float theVolume, engine::Transform* theSource,
                              bool theFollowSource) {
    // Negative delays are raised to 0, because StartPlayback reads a value below 0 as no delay at
    // all.
    return StartPlayback(State::Normal, 0, std::max(0.0f, theDelay), theLoop, theVolume, theSource, theFollowSource);
}

bool AudioPlayer::FadeIn(float theFadeDuration, bool theLoop, float theVolume, engine::Transform* theSource,
                         bool theFollowSource) {
    return StartPlayback(State::FadeIn, theFadeDuration, -1, theLoop, theVolume, theSource, theFollowSource);
}

// FadeOut and Stop log this text before they check for a source, so it copes with missing parts:
// index -1 without a transform, an empty name without a game object.
std::string AudioPlayer::Describe() const {
    const int index = transform() ? transform()->GetSiblingIndex() : -1;
    return engine::Format("'{0}[{1}]' isPlaying={2}", gameObject() ? gameObject()->name : std::string(), index,
                          IsPlaying());
}

// Only prepares the fade. Update lowers the scale and calls Stop when it reaches 0, so the player
// goes on sounding after this returns.
bool AudioPlayer::FadeOut(float theFadeDuration) {
    engine::Debug::Log("FadeOut Player " + Describe());
    if (!mAudio) return false;
    mFadeTime = 0;
    mFadeDuration = theFadeDuration;
    mState = State::FadeOut;
    mFadeVolumeScale = 1;
    UpdateVolume();
    return true;
}

bool AudioPlayer::Stop() {
    engine::Debug::Log("Stop Player " + Describe());
    engine::AudioSource* source = mAudio.get();
    if (!source) return false;
    if (source->isPlaying()) source->Stop();
    // Also runs when the source was already silent, so that the stop event still hands the player
    // back to its manager.
    OnStop();
    return true;
}

bool AudioPlayer::Pause() {
    engine::AudioSource* source = mAudio.get();
    if (!source || mIsPaused) return false;
    if (source->isPlaying()) source->Pause();
    // Update relies on this flag to tell a paused source from a finished one.
    mIsPaused = true;
    return true;
}

bool AudioPlayer::Continue() {
    engine::AudioSource* source = mAudio.get();
    if (!source || !mIsPaused) return false;
    if (!source->isPlaying()) source->UnPause();
    mIsPaused = false;
    return true;
}

// The three factors multiply: an own volume of 0.5, a channel at 0.8 and a fade at 0.5 give 0.2.
// Without a manager the channel counts as 1.
void AudioPlayer::UpdateVolume() {
    engine::AudioSource* source = mAudio.get();
    if (!source) return;
    const float channel = mManager ? mManager->Volume() : 1.0f;
    source->SetVolume(mVolume * channel * mFadeVolumeScale);
}

engine::AudioClip* AudioPlayer::AudioClip() const { return mAudio ? mAudio->clip.get() : nullptr; }

void AudioPlayer::SetVolume(float theVolume) {
    const float v = std::clamp(theVolume, 0.0f, 1.0f);
    if (v == mVolume) return;
    mVolume = v;
    UpdateVolume();
}

float AudioPlayer::Duration() const {
    engine::AudioClip* clip = AudioClip();
    return clip ? clip->length() : 0.0f;
}

bool AudioPlayer::IsPlaying() const { return mAudio && mAudio->isPlaying(); }

void AudioPlayer::OnStart() { mIsActive = true; }

void AudioPlayer::OnStop() {
    // Cleared before the event, because StartPlayback refuses an active player and a handler could
    // not start it again otherwise. When Raise returns, the manager has normally disposed and
    // pooled the player.
    mIsActive = false;
    mStopEvent.Raise(this);
}

void AudioPlayer::Update() {
    engine::AudioSource* source = mAudio.get();
    if (!source) return;
    const bool playing = source->isPlaying();
    // A paused source reports that it is not playing, just like a finished one. Without the two
    // pause flags a pause would send the player back to the pool.
    if (!playing && mIsActive && !mIsPaused && !mIsAppPause) {
        // Ended by itself: the channel's handler takes the player back.
        OnStop();
        // Still active at this point means that a stop handler has started the player again;
        // otherwise its run is over.
        if (!mIsActive) return;
    } else if (playing) {
        // Also picks up a player started while the manager was paused: StartPlayback saw a silent
        // source then, and the player becomes active once Continue lets it sound.
        mIsActive = true;
    } else if (!mIsActive) {
        return;
    }
    // Following and fading stand still during a pause, because mFadeTime is not advanced.
    if (mIsPaused) return;
    if (mSourceObject) transform()->SetPosition(mSourceObject->position());
    switch (mState) {
    case State::FadeOut:
        mFadeTime += engine::Time::deltaTime();
        // With a duration of 2 and 0.5 elapsed the scale is 0.75. A duration of 0 or less ends the
        // fade on this frame and avoids a division by zero.
        mFadeVolumeScale = mFadeDuration > 0 ? 1.0f - mFadeTime / mFadeDuration : 0.0f;
        if (mFadeVolumeScale <= 0) {
            mFadeVolumeScale = 0;
            mState = State::Normal;
            UpdateVolume();
            Stop();
            // Stop has raised the stop event and the player may already be disposed, so the rest
            // of Update must not run.
            return;
        }
        break;
    case State::FadeIn:
        mFadeTime += engine::Time::deltaTime();
        // Rises where the fade-out falls: 0.5 of a duration of 2 gives 0.25.
        mFadeVolumeScale = mFadeDuration > 0 ? mFadeTime / mFadeDuration : 1.0f;
        if (mFadeVolumeScale >= 1) {
            mFadeVolumeScale = 1;
            mState = State::Normal;
        }
        break;
    case State::Normal: return;
    }
    // Reached only from a fade, including the frame in which a fade-in arrives at full volume.
    UpdateVolume();
}

// Resets what the previous use left behind and looks up the source again, since OnDispose dropped
// it. mManager is left alone: a pooled player stays with the manager that made it.
void AudioPlayer::OnExpose() {
    mIsActive = mIsPaused = mIsAppPause = false;
    mState = State::Normal;
    mTag = nullptr;
    mFadeTime = mFadeDuration = 0;
    mVolume = mFadeVolumeScale = 1;
    mAudio = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    if (mAudio) mAudio->playOnAwake = false;
    transform()->SetPosition(engine::Vector3{0, 0, 0});
}

void AudioPlayer::OnDispose() {
    if (engine::AudioSource* source = mAudio.get()) {
        source->clip.Reset();
        mAudio.Reset();
    }
    // Callers' handlers go too, so a reused player does not report to listeners of its previous
    // clip.
    mStartEvent.Clear();
    mStopEvent.Clear();
    mDestroyEvent.Clear();
    mSourceObject.Reset();
    ResettableComponent::OnDispose();
}

void AudioPlayer::OnDestroy() {
    // Must come before Dispose, which clears the handlers of this event.
    mDestroyEvent.Raise(this);
    if (!Disposed()) Dispose();
}

// ---- AudioManager ----

template <class StartFn>
AudioPlayer* AudioManager::PlayWith(engine::AudioClip* theClip, StartFn start) {
    // Checked before Construct, so that a call without a clip takes no player from the pool.
    if (!theClip) return nullptr;
    AudioPlayer* player = Construct(theClip);
    if (!player) return nullptr;
    if (!start(*player)) {
        // A refused start raised no start event, so the player is not in mPlayers and can go
        // straight to the pool.
        Free(player);
        return nullptr;
    }
    // StartPlayback has already paused the player in this case; the second call finds mIsPaused
    // set and changes nothing.
    if (mIsPause) player->Pause();
    return player;
}

AudioPlayer* AudioManager::Play(engine::AudioClip* theClip, bool theLoop, float theVolume, engine::Transform* theSource,
                                bool theFollowSource) {
    return PlayWith(theClip, [&](AudioPlayer& p) { return p.Play(theLoop, theVolume, theSource, theFollowSource); });
}

AudioPlayer* AudioManager::PlayDelayed(engine::AudioClip* theClip, float theDelay, bool theLoop, float theVolume,
                                       engine::Transform* theSource, bool theFollowSource) {
    return PlayWith(theClip, [&](AudioPlayer& p) {
        return p.PlayDelayed(theDelay, theLoop, theVolume, theSource, theFollowSource);
    });
}

AudioPlayer* AudioManager::FadeIn(engine::AudioClip* theClip, float theFadeDuration, bool theLoop, float theVolume,
                                  engine::Transform* theSource, bool theFollowSource) {
    return PlayWith(theClip, [&](AudioPlayer& p) {
        return p.FadeIn(theFadeDuration, theLoop, theVolume, theSource, theFollowSource);
    });
}

AudioPlayer* AudioManager::PlaySingle(engine::AudioClip* theClip, bool /*theLoop*/, float theVolume,
                                      engine::Transform* theSource, bool theFollowSource) {
    if (!theClip || mSingleSounds.count(theClip)) return nullptr;
    AudioPlayer* player = Play(theClip, false, theVolume, theSource, theFollowSource);
    // Recorded only after a successful start, so a failed attempt does not block the next one.
    // OnPlayerStop removes the entry.
    if (player) mSingleSounds.insert(theClip);
    return player;
}

void AudioManager::Pause() {
    if (mIsPause) return;
    mIsPause = true;
    // Iterates over a copy, so a change to mPlayers during the loop cannot invalidate it.
    for (const auto& p : std::vector<engine::Ref<AudioPlayer>>(mPlayers.begin(), mPlayers.end()))
        if (p) p->Pause();
}

// A player has a single pause flag, so this also resumes listed players that were paused one by
// one before.
void AudioManager::Continue() {
    if (!mIsPause) return;
    mIsPause = false;
    for (const auto& p : std::vector<engine::Ref<AudioPlayer>>(mPlayers.begin(), mPlayers.end()))
        if (p) p->Continue();
}

void AudioManager::SetVolume(float theVolume) {
    const float v = std::clamp(theVolume, 0.0f, 1.0f);
    if (v == mVolume) return;
    mVolume = v;
    // Applies the new volume at once instead of waiting for the next Update.
    UpdatePlayers();
}

void AudioManager::UpdatePlayers() {
    for (const auto& p : mPlayers)
        if (p) p->UpdateVolume();
}

// Returns an active, exposed player without a clip, reusing the most recently pooled one where
// possible. Construct adds the clip and the handlers.
AudioPlayer* AudioManager::Allocate() {
    AudioPlayer* player = nullptr;
    // An empty reference in the pool is thrown away and the next entry tried.
    while (!mPool.empty() && !player) {
        player = mPool.back().get();
        mPool.pop_back();
    }
    if (player) {
        if (player->Disposed()) player->Expose();
    } else {
        engine::GameObject* object = nullptr;
        if (_Etalon) {
            object = engine::Instantiate(_Etalon->gameObject(), transform(), false);
            player = object->GetComponent<AudioPlayer>();
        } else {
            // A player needs a source to sound: a new one gets its own.
            object = engine::GameObject::Create("sound", transform());
            object->AddComponent<engine::AudioSource>()->playOnAwake = false;
            player = object->AddComponent<AudioPlayer>();
        }
        if (!player) return nullptr;
        // Needed only for new players, as the manager reference survives disposal.
        player->Initialize(this);
    }
    player->gameObject()->SetActive(true);
    // Exposing is what finds the audio source; without one, the play calls return false.
    if (player->Disposed()) player->Expose();
    return player;
}

AudioPlayer* AudioManager::Construct(engine::AudioClip* theClip) {
    AudioPlayer* player = Allocate();
    if (!player) return nullptr;
    player->Set(theClip);
    // Removing before adding keeps each handler registered once; a doubled OnPlayerStart would
    // list the player twice.
    player->StartEvent().Remove(this, &AudioManager::OnPlayerStart);
    player->StartEvent().Add(this, &AudioManager::OnPlayerStart);
    player->StopEvent().Remove(this, &AudioManager::OnPlayerStop);
    player->StopEvent().Add(this, &AudioManager::OnPlayerStop);
    player->DestroyEvent().Remove(this, &AudioManager::OnPlayerDestroy);
    player->DestroyEvent().Add(this, &AudioManager::OnPlayerDestroy);
    if (theClip) player->gameObject()->name = theClip->name;
    return player;
}

// Disposes the player, hides its object and pools it. It does not touch mPlayers, so OnPlayerStop
// takes the player off that list first.
bool AudioManager::Free(AudioPlayer* thePlayer) {
    if (!thePlayer) return false;
    if (thePlayer->Manager() != this) {
        engine::Debug::LogWarning(engine::Format("Invalid Player Manager '{0}'", thePlayer->gameObject()->name));
        return false;
    }
    if (!thePlayer->Disposed()) thePlayer->Dispose();
    thePlayer->gameObject()->SetActive(false);
    mPool.emplace_back(thePlayer);
    return true;
}

// Destroys the idle players only; started ones are in mPlayers and keep running.
void AudioManager::DestroyUnused() {
    while (!mPool.empty()) {
        AudioPlayer* player = mPool.back().get();
        mPool.pop_back();
        if (player) engine::Object::Destroy(player->gameObject());
    }
}

// Counts paused players too, but not references that have become empty.
int AudioManager::StartedCount() const {
    return static_cast<int>(std::count_if(mPlayers.begin(), mPlayers.end(), [](const auto& p) { return p; }));
}

int AudioManager::SpareCount() const {
    return static_cast<int>(std::count_if(mPool.begin(), mPool.end(), [](const auto& p) { return p; }));
}

void AudioManager::OnPlayerStart(AudioPlayer* thePlayer) { mPlayers.emplace_back(thePlayer); }

void AudioManager::OnPlayerStop(AudioPlayer* thePlayer) {
    thePlayer->StartEvent().Remove(this, &AudioManager::OnPlayerStart);
    thePlayer->StopEvent().Remove(this, &AudioManager::OnPlayerStop);
    mPlayers.remove_if([&](const auto& p) { return p.get() == thePlayer || !p; });
    // Read before Free, because disposal drops the source and AudioClip() would then return null.
    const engine::AudioClip* clip = thePlayer->AudioClip();
    Free(thePlayer);
    mSingleSounds.erase(clip);
}

// Drops the player from both lists without calling Free, since an object being destroyed must not
// return to the pool.
void AudioManager::OnPlayerDestroy(AudioPlayer* thePlayer) {
    thePlayer->StartEvent().Remove(this, &AudioManager::OnPlayerStart);
    thePlayer->StopEvent().Remove(this, &AudioManager::OnPlayerStop);
    thePlayer->DestroyEvent().Remove(this, &AudioManager::OnPlayerDestroy);
    mPlayers.remove_if([&](const auto& p) { return p.get() == thePlayer || !p; });
    mPool.remove_if([&](const auto& p) { return p.get() == thePlayer || !p; });
}

// ---- AudioController ----

void AudioController::Awake() {
    AudioManager* manager = nullptr;
    Common::IoC::TryResolve(manager, _audioManagerName);
    _audioManager = engine::Ref<AudioManager>(manager);
    // AudioSettings::Get searches by bisection and finds records reliably only in sorted order.
    if (_audioSettings) _audioSettings->Sort();
}

AudioPlayer* AudioController::SimplePlay(engine::AudioClip* theClip) {
    if (_audioSettings) {
        const AudioData record = _audioSettings->Get(theClip);
        // A clip missing from the table yields a default record with an empty _audioClip, which
        // falls through to volume 1.
        if (record._audioClip) return RawPlay(record._audioClip.get(), record._volumeScale, false);
    }
    return RawPlay(theClip, 1, false);
}

AudioPlayer* AudioController::RawPlay(engine::AudioClip* theClip, float theVolumeScale, bool theLoop) {
    if (!_audioManager) return nullptr;
    // With no source object the sound plays at the manager's position, and the follow flag has no
    // effect.
    return _audioManager->Play(theClip, theLoop, theVolumeScale, nullptr, true);
}

AudioPlayer* AudioController::Play(engine::AudioClip* theClip, bool theLoop) {
    float scale = 1;
    if (_audioSettings) {
        const AudioData record = _audioSettings->Get(theClip);
        if (record._audioClip) scale = record._volumeScale;
    }
    return RawPlay(theClip, scale, theLoop);
}

} // namespace Game::Shapes::Engine::Audio
