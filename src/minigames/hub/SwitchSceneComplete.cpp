/*
 * Ends the finale, then asks the hub for its next game; the order matters because game switches
 * wait for `IsPlay`.
 */
#include "src/minigames/hub/SwitchSceneComplete.h"

#include "src/minigames/hub/ChangeGames.h"
#include "src/minigames/hub/FinalParticlesController.h"

void SwitchSceneComplete::SwitchScene() {
    // With no finale object to clear the flag, it is cleared here.
    if (FinalParticlesController* finale = FinalParticlesController::instance.get()) finale->CompleteAnimation();
    else FinalParticlesController::IsPlay = false;
    if (ChangeGames* hub = ChangeGames::instance.get()) hub->LoadScene(hub->NextSceneIndex());
}

const engine::MethodTable* SwitchSceneComplete::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("SwitchScene", &SwitchSceneComplete::SwitchScene);
    return &table;
}
