/*
 * Supplies the engine's two hooks: attaching the host component and a silent missing-target
 * report.
 */
#include "src/shell/TweenUi.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

engine::Behaviour* TweenUiTraits::AttachHost(engine::GameObject* host) { return host->GetOrAddComponent<TweenUi>(); }

void TweenUiTraits::LogTargetMissing(const char* kind) { (void)kind; }
