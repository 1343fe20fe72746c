#include "src/cars/accessories/SireneController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/race/EndOfRace.h"

namespace cars::accessories {

using core::CarScenesManager;
using race::EndOfRace;

void SireneController::Start() {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    _audioSireneSource = source;
    CarScenesManager::onTrackLoaded.Add(this, &SireneController::EnableSound);
    CarScenesManager::onGarageLoaded.Add(this, &SireneController::DisableSound);
    EndOfRace::disableComponents.Add(this, &SireneController::DisableSound);
    started_ = true;
}

void SireneController::OnDestroy() {
    if (!started_) return;
    CarScenesManager::onTrackLoaded.Remove(this, &SireneController::EnableSound);
    CarScenesManager::onGarageLoaded.Remove(this, &SireneController::DisableSound);
    EndOfRace::disableComponents.Remove(this, &SireneController::DisableSound);
}

void SireneController::EnableSound() {
    // A second track load without a garage between must not start a second round of sirens.
    CancelInvoke("SoundOut");
    InvokeRepeating("SoundOut", kFirstSound, loopTime);
}

void SireneController::DisableSound() {
    CancelInvoke("SoundOut");
    // Silent means silent: a siren that is sounding as the car crosses the line stops as well.
    if (engine::AudioSource* source = _audioSireneSource.get()) source->Stop();
}

void SireneController::SoundOut() {
    engine::AudioSource* source = _audioSireneSource.get();
    if (!source) return;
    source->clip = sirenSound;
    source->SetVolume(volume);
    source->Play();
}

const engine::MethodTable* SireneController::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("SoundOut", &SireneController::SoundOut);
    return &table;
}

} // namespace cars::accessories
